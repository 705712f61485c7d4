// The interpreter's process-wide state: its environment, ECHO, ERRORLEVEL
// and the batch files it runs, innermost last.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// One running batch file.
struct BatchContext {
  std::string path;                     // host path of the file
  std::vector<std::string> parameters;  // %0 (the name as given) and %1...
  std::vector<std::string> lines;
  std::size_t nextLine = 0;
  bool echoBefore = true;               // ECHO as it was when the file started
  bool ended = false;                   // a missing label ends the file
  bool jumped = false;                  // GOTO ran in the current line
  // Running another batch file without CALL hands control to it for good.
  bool chainRequested = false;
  std::string chainPath;
  std::vector<std::string> chainParameters;
};

struct ShellState {
  std::vector<std::string> environment;  // "NAME=value", in order
  bool echoOn = true;
  bool breakOn = false;
  int errorLevel = 0;
  std::vector<BatchContext*> batches;
  bool exitRequested = false;            // EXIT, or Y at the Ctrl-C question
  bool endAllBatches = false;            // Y at the Ctrl-C question
  bool breakPending = false;             // a program ended by Ctrl-C
  bool brokenByUser = false;             // a batch job ended by Ctrl-C
  bool inPipeTask = false;               // running one part of a pipe
  std::string blockPath;                 // the block file of a primary interpreter
  bool blockWritten = false;             // the block holds the environment now
};

extern ShellState Shell;

inline constexpr char kShellVersionLine[] = "TAVCMD version 1.70";

BatchContext* CurrentBatch();

// Variables: names compared without regard to case.
std::optional<std::string> ShellVariable(std::string_view name);
// Sets NAME=value (NAME as given); an empty value removes the variable.
void SetShellVariable(std::string_view name, std::string_view value);

// An internal command failed: message on standard error, ERRORLEVEL 1.
void ReportShellError(std::string_view message);

// The arguments of an internal command (quotes removed); false, with the
// message, when there are fewer than least or more than most.
bool TakeArguments(std::string_view rest, std::size_t least, std::size_t most, std::vector<std::string>& arguments);

}  // namespace tav
