/*
 * Holds the settings for running programs, which StartProgramRunner fills from the environment and
 * a fresh run directory. Call it before the others here, since they read what it sets.
 */
#include "process/program_runner.h"

#include <string>

#include "platform/directory_search.h"
#include "platform/environment.h"
#include "platform/program_search.h"
#include "platform/program_path.h"
#include "platform/temp_dir.h"

namespace tav {

std::string CommandInterpreter;
std::string SearchPath;
std::string TempDir;
bool SwapAllowed = false;

namespace {

RunTempDir runTempDir;

}  // namespace

void StartProgramRunner() {
  std::string interpreter = TrimmedEnvironmentValue("COMSPEC");
  if (interpreter.empty()) interpreter = DefaultCommandInterpreter();
  CommandInterpreter = interpreter;
  SearchPath = TrimmedEnvironmentValue("PATH");
  runTempDir = MakeRunTempDir();
  TempDir = runTempDir.Path;
  SwapAllowed = false;
}

bool CommandInterpreterFound() {
  if (CommandInterpreter.empty()) return false;
  // A bare name is searched for along SearchPath; one with a directory is checked just where it
  // points.
  if (DirectoryPart(CommandInterpreter).empty()) return !FindHostProgram(CommandInterpreter, SearchPath, {}).empty();
  return IsRunnableFile(CommandInterpreter, true);
}

const std::vector<RefusedTempDir>& RefusedTempDirs() { return runTempDir.Refused; }

// The directory may survive if files remain in it; a later call then tries again.
void RemoveTempDir() { RemoveRunTempDir(runTempDir); }

}  // namespace tav
