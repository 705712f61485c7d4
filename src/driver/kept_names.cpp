#include "driver/kept_names.h"

#include <algorithm>

#include "platform/environment.h"
#include "platform/file_io.h"
#include "platform/fresh_directory.h"
#include "process/program_runner.h"
#include "run/termination.h"

namespace tav {
namespace {

std::string KeptFile;
EndOfProgramHook HookBeforeKept = nullptr;

void DeleteKeptFile() {
  EndOfProgram = HookBeforeKept;
  if (!KeptFile.empty()) DeleteHostFile(KeptFile);
  KeptFile.clear();
}

}  // namespace

void BeginKeptNames() {
  KeptFile = TempDir + "KEPTNAME.LST";
  DeleteHostFile(KeptFile);
  HookBeforeKept = EndOfProgram;
  EndOfProgram = DeleteKeptFile;
  SetEnvironmentValue(kKeptNamesVariable, KeptFile);
}

std::vector<std::string> EndKeptNames() {
  UnsetEnvironmentValue(kKeptNamesVariable);
  std::vector<std::string> names;
  const std::string bytes = ReadHostFileText(KeptFile, std::string::npos);
  for (std::size_t at = 0, end; (end = bytes.find('\0', at)) != std::string::npos; at = end + 1)
    names.push_back(bytes.substr(at, end - at));
  DeleteKeptFile();
  // In byte order, as the search lists names; tavplace adds them in the
  // order of the file system's directories.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tav
