#include <string>
#include <vector>

#include "platform/directory_search.h"
#include "platform/dos_shell.h"
#include "platform/program_path.h"
#include "platform/program_search.h"
#include "process/program_runner.h"

namespace tav {

bool Is4DosLoaded() { return HostRuns4Dos(); }

namespace {

// tavplace, which the templates name as a program, is looked for beside
// the running program before the search path: on Windows that directory is
// seldom on PATH, and a tavplace planted on PATH must not take the place of
// the one that ships with TAV. (The script helpers #KEY and #CAP name stay
// on the search path, where a run without them gets remark lines.)
bool ShipsWithTav(std::string_view name) {
  constexpr std::string_view kPlacement = "TAVPLACE";
  if (name.size() != kPlacement.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 32) : name[i];
    if (c != kPlacement[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> FindProgram(std::string_view name) {
  std::vector<std::string_view> scripts;
  if (Is4DosLoaded()) scripts.push_back(".BTM");
  scripts.push_back(".BAT");
  std::string found;
  if (ShipsWithTav(name))
    found = FindHostProgram(std::string(DirectoryPart(HostProgramPath())) + std::string(name), "", {});
  if (found.empty()) found = FindHostProgram(name, SearchPath, scripts);
  if (found.empty()) return std::nullopt;
  return found;
}

}  // namespace tav
