// The run's private directory for temporary files.
//
// Made with mode 0700 inside TEMP, else TMPDIR, else /tmp, so that no other
// user can plant a file or a link in it and two runs at the same time keep
// apart; when none can be made, the current directory is used. TEMP is
// taken whole, up to the host's limits.
#pragma once

#include <string>
#include <vector>

namespace tav {

// A directory passed over: a file of the run in it would pass the host's
// limits of a name or a path, or its path holds a line break, which would
// end the lines of scripts that name it. The run says so.
struct RefusedTempDir {
  std::string Path;
  bool LineBreak = false;
};

struct RunTempDir {
  std::string Path;      // ends with the separator
  bool Private = false;  // made for this run, to be removed at its end
  // On POSIX, the open lock file that tells other runs this directory is in
  // use (held from before the directory gets its name until the run ends).
  int Lock = -1;
  std::vector<RefusedTempDir> Refused;
};

RunTempDir MakeRunTempDir();

// Removes the directory when it was made for the run and is empty; a file
// left in it keeps it (and the file) in place.
void RemoveRunTempDir(RunTempDir& dir);

}  // namespace tav
