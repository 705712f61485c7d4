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

// The programs that ship with TAV, looked for beside the running program
// before the search path: on Windows its directory is seldom on PATH.
constexpr std::string_view kShippedPrograms[] = {"TAVPLACE", "TAVCMD", "MORKEYS", "MORCAPT", "TAVTEE"};

bool ShipsWithTav(std::string_view name) {
  if (name.size() > 8) return false;
  for (std::string_view shipped : kShippedPrograms) {
    if (shipped.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      char c = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 32) : name[i];
      same = c == shipped[i];
    }
    if (same) return true;
  }
  return false;
}

}  // namespace

bool FindProgram(Text name) {
  std::vector<std::string_view> scripts;
  if (Is4DosLoaded()) scripts.push_back(".BTM");
  scripts.push_back(".BAT");
  std::string found;
  if (ShipsWithTav(name.View()))
    found = FindHostProgram(std::string(DirectoryPart(HostProgramPath())) + std::string(name.View()), "", {});
  if (found.empty()) found = FindHostProgram(name.View(), SearchPath, scripts);
  if (found.empty()) {
    ProgramLookupResult = FileNamePart(name.View());
    return false;
  }
  ProgramLookupResult = found;
  return true;
}

}  // namespace tav
