// tavplace DIR [-k] PROGRAM [ARGUMENTS...]: runs the unarchiver PROGRAM (a
// path) in a fresh directory made inside DIR, then moves what it unpacked
// into DIR without ever writing through a symbolic link there: a link that
// has a member's name, or the name of a member's directory, is replaced as
// a directory entry (with -k what is there stays). The exit code is the
// unarchiver's, or 1 when something could not be put in place; that is
// then left in the fresh directory, and nothing is lost.
//
// SIGTERM and SIGHUP are sent on to the unarchiver; once it has ended, what
// it wrote goes in under names that are free, the rest stays in the fresh
// directory, and tavplace ends by the same signal. An unarchiver that was
// ended by a signal (a Ctrl-C among them) may have left its last file cut
// short, so its files never replace one in the target either.
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/file_io.h"
#include "platform/fresh_directory.h"
#include "platform/standard_streams.h"
#include "platform/termination_signals.h"

namespace {

// The target with its missing parents, as unarchivers make their output
// directories.
void MakeMissingDirectories(const std::string& path) {
  for (std::size_t at = path.find(tav::kPathSeparator, 1); ; at = path.find(tav::kPathSeparator, at + 1)) {
    std::string part = path.substr(0, at);
    if (!part.empty() && !tav::HostDirectoryExists(part)) tav::MakeHostDirectory(part);
    if (at == std::string::npos) break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tav;
  InstallTerminationSignals();
  std::vector<std::string> words(argv + 1, argv + argc);
  std::size_t next = 1;
  bool keep = words.size() > 1 && words[1] == "-k";
  if (keep) ++next;
  if (words.size() <= next) {
    WriteErrorLine("usage: tavplace DIR [-k] PROGRAM [ARGUMENTS...]");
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
  if (fresh[0] != kPathSeparator) fresh = here + fresh;
  std::vector<std::string> arguments(words.begin() + static_cast<long>(next) + 1, words.end());
  int status = -1;
  if (SetCurrentHostDirectory(fresh)) {
    status = RunChildProgram(words[next], arguments);
    SetCurrentHostDirectory(here);
  }
  if (status < 0) WriteErrorLine("tavplace: cannot run " + words[next]);
  const bool cutShort = TerminationSignal() != 0 || LastChildSignal() != 0;
  if (cutShort) {
    // Only into free names: what stays behind is exactly what is left in
    // the fresh directory.
    MoveEntriesInto(fresh, target, true);
    if (!RemoveHostDirectory(fresh))
      WriteErrorLine("tavplace: the unarchiver was ended; what it wrote that would replace a file is in " + fresh);
    if (TerminationSignal() != 0) EndBySignal(TerminationSignal());
    return status < 0 ? 1 : status;
  }
  bool placed = MoveEntriesInto(fresh, target, keep);
  if (placed)
    RemoveTree(fresh);
  else
    WriteErrorLine("tavplace: what could not be put in place is in " + fresh);
  // A signal that came while the files were moved ends us once they are in.
  if (TerminationSignal() != 0) EndBySignal(TerminationSignal());
  if (status != 0) return status < 0 ? 1 : status;
  return placed ? 0 : 1;
}
