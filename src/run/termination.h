// Every run ends through Terminate: the engine calls it, the edition that
// runs the engine decides what the end does.
#pragma once

#include <string_view>

namespace tav {

struct Run;

enum TerminationCode : int {
  kTerminateNormal = 0,
  kTerminateOneArchive = 1,
  kTerminateInvalidOptions = 2,
  kTerminateNoArchives = 3,
  kTerminateTypesCorrupt = 4,
  kTerminateSourceCorrupt = 5,
  kTerminateNoUnarchivers = 6,
  kTerminateConfigured = 7,
  kTerminateIdentifiersCorrupt = 8,
  kTerminateShownConfiguration = 9,
  kTerminateStringsCorrupt = 10,
  kTerminateUsage = 63,
  kTerminateAborted = 77,
};

inline constexpr std::string_view kFailurePrefix = ":-( ";
inline constexpr std::string_view kSuccessPrefix = ":-) ";
// The prefixes that messages of failure and success begin with; an edition
// whose messages stand alone (the windowed one) has none. Set from the
// edition's hooks.
extern std::string_view FailurePrefix;
extern std::string_view SuccessPrefix;

inline constexpr const char* ActionWords[7] = {"extraction", "extraction", "replacement", "replacement",
                                               "test",       "view",       "listing"};

// The edition's end of a run (EditionHooks::End): puts back and removes
// what the run made, writes the message line (the code's own when message
// is null) and leaves the program with code. It never returns.
using RunEnd = void (*)(Run& run, int code, const std::string_view* message);

// The run that Terminate ends, set once by the run flow when the run
// begins: Terminate is reached from every depth of a run, where no caller
// holds it. Until then the end sees a run of nothing but defaults.
void EndsRun(Run& run);

// The end-of-program chain: clean-up that must happen however the program
// ends. A part that reserves something puts its hook in, keeping the hook
// it replaced; its hook puts that one back, so the chain runs on with it.
using EndOfProgramHook = void (*)();
extern EndOfProgramHook EndOfProgram;
// Runs the hooks of the chain, newest first; the chain is empty afterwards.
void RunEndOfProgramChain();

[[noreturn]] void Terminate(int code);
// When SIGTERM or SIGHUP came, or standard output was closed: the edition's
// end without a message line, and the program then ends by that signal, as
// its caller expects of a program that a signal stopped. Called between the
// steps of a run, where no child runs.
void EndRunIfSignalled();
// Between the files of a run: the end above for a signal, or the end with
// code 77 when the break key was pressed.
void EndRunIfInterrupted();
// The same end, with a message line of the caller's instead of the code's.
[[noreturn]] void TerminateWithMessage(int code, std::string_view message);

}  // namespace tav
