// The program runner: the main program's dealings with other programs. It
// finds the command interpreter, the search path and the run's directory for
// temporary files at start-up, turns the break keys into a flag, looks
// programs up and runs command lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/child_process.h"
#include "platform/temp_dir.h"
#include "run/break_keys.h"
#include "text/counted_string.h"

namespace tav {

// Set once by StartProgramRunner and not changed afterwards.
// Both used whole: a cut PATH loses its later directories.
extern std::string CommandInterpreter;  // COMSPEC, else the tavcmd beside the program
extern std::string SearchPath;          // PATH, directories separated by ":"
extern std::string TempDir;  // the run's private directory, ends with "/"; whole, as TEMP is

// The batch writer sets it before each run; a swapped run clears it. While
// it is set, RunCommand runs the child with the swap arena out of memory
// (TempDir + "VOVOVER.$WP").
extern bool SwapAllowed;

// Whether CommandInterpreter names a program that can be started: a name
// with a directory as it stands, a bare name along the search path, as
// RunCommand starts it.
bool CommandInterpreterFound();

// Start-up, once before the main program's own code runs.
void StartProgramRunner();
// The directories for temporary files that start-up passed over, and why.
const std::vector<RefusedTempDir>& RefusedTempDirs();
// The end of the run: removes TempDir when it was made for the run and
// nothing is left in it.
void RemoveTempDir();

bool Is4DosLoaded();

// Looks name up the way the command interpreter would: the path to run
// (whole, as a directory of PATH may be deep), or none.
std::optional<std::string> FindProgram(std::string_view name);

// The program and arguments text that RunCommand starts for line: a first
// word without a dot goes to the interpreter as "/c " + word + " " + rest.
// Whole, as the line names the script by its path in TempDir.
struct CommandStart {
  std::string Program;
  std::string Arguments;
  bool ThroughInterpreter = false;
};
CommandStart PlanCommand(std::string_view line);

// What of a command's output reaches our own standard output and error.
enum class CommandOutput { Shown, OnlyStandardOutput, Hidden };

// Runs the command line and returns when it has ended: its exit status (the
// final ERRORLEVEL of a script), or -1 when nothing could be started.
int RunCommand(std::string_view line, CommandOutput output = CommandOutput::Shown);

}  // namespace tav
