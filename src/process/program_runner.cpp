#include "process/program_runner.h"

#include <string>

#include "platform/directory_search.h"
#include "platform/environment.h"
#include "platform/program_path.h"
#include "platform/temp_dir.h"

namespace tav {

Text CommandInterpreter;
Text SearchPath;
Text TempDir;
bool SwapAllowed = false;
Text ProgramLookupResult;

namespace {

RunTempDir runTempDir;

// Blanks are legal in host names: only the outer ones go.
std::string TrimmedValue(const char* name) {
  std::string value = GetEnvironmentValue(name).value_or(std::string());
  std::size_t first = value.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  std::size_t last = value.find_last_not_of(" \t");
  return value.substr(first, last - first + 1);
}

}  // namespace

void StartProgramRunner() {
  std::string interpreter = TrimmedValue("COMSPEC");
  if (interpreter.empty()) {
    // The interpreter that ships with TAV lives beside the real program.
    interpreter = std::string(DirectoryPart(HostProgramPath())) + "tavcmd";
  }
  CommandInterpreter = interpreter;
  SearchPath = TrimmedValue("PATH");
  runTempDir = MakeRunTempDir();
  TempDir = runTempDir.Path;
  SwapAllowed = false;
}

void RemoveTempDir() { RemoveRunTempDir(runTempDir); }

}  // namespace tav
