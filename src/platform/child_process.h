// Starting another program and waiting for it.
//
// While a child runs, the break keys are ignored by us and reach the child
// with their default handling, so a Ctrl-C acts on the child only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"

namespace tav {

// The arguments text split at blanks; double quotes group a part holding
// blanks and are removed; "" inside quotes stands for one quote.
std::vector<std::string> SplitArguments(std::string_view text);

// The environment variable that names the file into which an interpreter's
// script notes the name of the last program that ended with a non-zero
// code (tavcmd for its programs, tavplace for its unarchiver): the run of
// tav that started the script names the program that failed, not merely
// the first one the script could run.
inline constexpr const char* kFailedProgramVariable = "TAVFAILED";

// What the child gets besides its arguments. kNoHostFile inherits ours.
struct ChildSetup {
  HostFile Input = kNoHostFile;
  HostFile Output = kNoHostFile;
  HostFile ErrorOutput = kNoHostFile;
  bool OwnEnvironment = false;            // true: Environment replaces ours
  std::vector<std::string> Environment;   // "NAME=value" entries
  // A command interpreter watches the break keys itself while its child
  // runs (it asks about the batch job afterwards): our handling then stays
  // as it is instead of being ignored. The child starts with the default
  // handling either way.
  bool KeepBreakHandling = false;
  // A console of its own, shown minimized, with its own standard files (the
  // windowed edition's DOS sessions); Windows only.
  bool OwnConsole = false;
};

// Runs program (a path, resolved without regard to case) with arguments
// (without the program's own name) and waits for it. The result is the
// child's exit status (for a child that a signal or the break key ended,
// the host's status for that, see IsBreakKeyStatus), or -1 when it could
// not be started (DOS error for LastDosError).
int RunChildProgram(std::string_view program, const std::vector<std::string>& arguments,
                    const ChildSetup& setup = ChildSetup());

// The same for an arguments text as a command line holds it. On POSIX it is
// split by SplitArguments; on Windows the program gets it as its command
// line unchanged and parses it itself, as every Windows program does.
int RunChildCommandLine(std::string_view program, std::string_view argumentsText,
                        const ChildSetup& setup = ChildSetup());

// Runs the command interpreter on one command line: interpreter "/c"
// commandText. The text reaches the interpreter's own parser whole, quotes
// and all.
int RunInterpreterCommand(std::string_view interpreter, std::string_view commandText,
                          const ChildSetup& setup = ChildSetup());

// A command interpreter linked into the running program: its entry takes
// the arguments that its program would get, without the program's name, and
// gives the exit status.
using BuiltInInterpreter = int (*)(const std::vector<std::string>& arguments);

// Runs the interpreter as RunInterpreterCommand runs its program, in a copy
// of the running program instead of a program started afresh: the copy has
// the standard files, environment and signal handling that the program
// would start with, and its end is waited for in the same way (the status,
// LastChildSignal, a termination signal sent on to it). POSIX hosts; -1
// elsewhere.
// program is the interpreter's own program, whose name the copy takes.
int RunBuiltInInterpreter(BuiltInInterpreter interpreter, std::string_view program, std::string_view commandText,
                          const ChildSetup& setup = ChildSetup());

// True for the exit status of a child that the break key (Ctrl-C) ended.
bool IsBreakKeyStatus(int status);

// The same in two steps, for children that run side by side (a pipe). The
// break keys stay ignored until the last child started so is waited for.
struct ChildProcess {
  HostHandle Process = kNoHostHandle;  // the host's process id or handle
  bool ignoringBreak = false;  // our break keys are ignored until it ends
  // The pseudo-terminal that the child's terminal output comes through,
  // when the child watch relays it (POSIX).
  HostHandle Relay = kNoHostHandle;
};
bool StartChildProgram(std::string_view program, const std::vector<std::string>& arguments,
                       const ChildSetup& setup, ChildProcess& child);
int WaitChildProgram(ChildProcess& child);

// The signal that ended the child waited for last, 0 when it exited (an
// exit status of 130 is no signal). True for SIGINT: the user broke it,
// as an interpreter that was answered Y ends itself.
int LastChildSignal();
bool LastChildEndedByBreak();

// A host pipe; neither end is inherited unless it is given to a child as
// one of its standard files.
bool MakeHostPipe(HostFile& readEnd, HostFile& writeEnd);

}  // namespace tav
