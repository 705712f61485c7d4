#include "tools/placement.h"

#include "platform/file_io.h"
#include "platform/fresh_directory.h"
#include "platform/standard_streams.h"
#include "platform/termination_signals.h"
#include "tools/case_free_mask.h"

namespace tav {
namespace {

// The target with its missing parents, as unarchivers make their output
// directories.
void MakeMissingDirectories(const std::string& path) {
  for (std::size_t at = path.find(kPathSeparator, 1); ; at = path.find(kPathSeparator, at + 1)) {
    std::string part = path.substr(0, at);
    if (!part.empty() && !HostDirectoryExists(part)) MakeHostDirectory(part);
    if (at == std::string::npos) break;
  }
}

}  // namespace

int RunPlacement(const std::vector<std::string>& words, const ChildSetup& setup) {
  std::size_t next = 1;
  bool keep = false;
  bool caseFree = false;
  for (; next < words.size(); ++next) {
    if (words[next] == "-k" && !keep)
      keep = true;
    else if (words[next] == "-i" && !caseFree)
      caseFree = true;
    else
      break;
  }
  if (words.size() <= next) {
    WriteErrorLine("usage: tavplace DIR [-k] [-i] PROGRAM [ARGUMENTS...]");
    return 2;
  }
  const std::string target = words[0];
  const std::string here = CurrentHostDirectory();
  MakeMissingDirectories(target);
  std::string fresh = MakeFreshDirectory(target);
  if (fresh.empty()) {
    WriteErrorLine("tavplace: cannot make a directory in " + target);
    return 1;
  }
  if (!IsAbsoluteHostPath(fresh)) fresh = here + fresh;
  std::vector<std::string> arguments(words.begin() + static_cast<long>(next) + 1, words.end());
  if (caseFree) {
    bool masks = false;
    for (std::string& argument : arguments) {
      if (masks)
        argument = CaseFreePattern(argument);
      else
        masks = argument == "--";
    }
  }
  int status = -1;
  if (SetCurrentHostDirectory(fresh)) {
    status = RunChildProgram(words[next], arguments, setup);
    SetCurrentHostDirectory(here);
  }
  if (status < 0) WriteErrorLine("tavplace: cannot run " + words[next]);
  if (TerminationSignal() != 0 || LastChildSignal() != 0) {
    // Only into free names: what stays behind is exactly what is left in
    // the fresh directory.
    MoveEntriesInto(fresh, target, true);
    if (!RemoveHostDirectory(fresh))
      WriteErrorLine("tavplace: the unarchiver was ended; what it wrote that would replace a file is in " + fresh);
    return status < 0 ? 1 : status;
  }
  bool placed = MoveEntriesInto(fresh, target, keep);
  if (placed)
    RemoveTree(fresh);
  else
    WriteErrorLine("tavplace: what could not be put in place is in " + fresh);
  if (status != 0) return status < 0 ? 1 : status;
  return placed ? 0 : 1;
}

}  // namespace tav
