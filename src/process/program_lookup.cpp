#include <string>
#include <vector>

#include "platform/directory_search.h"
#include "platform/dos_shell.h"
#include "platform/program_search.h"
#include "process/program_runner.h"

namespace tav {

bool Is4DosLoaded() { return HostRuns4Dos(); }

bool FindProgram(Text name) {
  std::vector<std::string_view> scripts;
  if (Is4DosLoaded()) scripts.push_back(".BTM");
  scripts.push_back(".BAT");
  std::string found = CompanionProgramPath(name.View());
  if (found.empty()) found = FindHostProgram(name.View(), SearchPath, scripts);
  if (found.empty()) {
    ProgramLookupResult = FileNamePart(name.View());
    return false;
  }
  ProgramLookupResult = found;
  return true;
}

}  // namespace tav
