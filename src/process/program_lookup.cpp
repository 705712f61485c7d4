#include <string>
#include <vector>

#include "platform/dos_shell.h"
#include "platform/program_search.h"
#include "process/program_runner.h"

namespace tav {

bool Is4DosLoaded() { return HostRuns4Dos(); }

std::optional<std::string> FindProgram(std::string_view name) {
  std::vector<std::string_view> scripts;
  if (Is4DosLoaded()) scripts.push_back(".BTM");
  scripts.push_back(".BAT");
  // The programs that ship together are found beside this one first.
  std::string found = CompanionProgramPath(name);
  if (found.empty()) found = FindHostProgram(name, SearchPath, scripts);
  if (found.empty()) return std::nullopt;
  return found;
}

}  // namespace tav
