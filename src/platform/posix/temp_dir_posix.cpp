// POSIX implementation of the run's private directory.
#include "platform/temp_dir.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/environment.h"
#include "platform/file_io.h"
#include "platform/posix/posix_internal.h"

namespace tav {
namespace {

// The longest name the run makes in its directory is a DOS name of 8 + 3
// ("TAV@TAV@.255", "QX$0000B.BAK", "12345678.$FC").
constexpr std::string_view kLongestOwnName = "12345678.123";

bool MakePrivateDirectoryIn(std::string base, bool makeBase, RunTempDir& dir) {
  if (base.empty()) return false;
  // Absolute, so that scripts that change directory still find their files.
  if (base[0] != kPathSeparator) base = CurrentHostDirectory() + base;
  base = ResolveHostPath(base);
  while (base.size() > 1 && base.back() == kPathSeparator) base.pop_back();
  if (base.find_first_of("\r\n") != std::string::npos) {
    dir.Refused.push_back({base, true});
    return false;
  }
  // Used whole, however long, as long as the host can name every file of
  // the run in it; one that is too long is refused, never cut.
  std::string longest = base + "/tav-XXXXXX/";
  longest += kLongestOwnName;
  if (!HostPathWithinLimits(longest)) {
    dir.Refused.push_back({base, false});
    return false;
  }
  // A TEMP whose parent exists is made, as the DOS start-up did.
  if (makeBase) mkdir(base.c_str(), 0777);
  const std::string parent = base + (base == "/" ? "" : "/");
  // The directory is made under a name that no sweep looks at, locked, and
  // only then given its name: a run never sees another's directory unlocked.
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string pattern = parent + ".tav-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return false;  // mkdtemp makes it with mode 0700
    const std::string hidden(buffer.data());
    const std::string lockPath = hidden + "/" + kRunLockName;
    int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0 || flock(lock, LOCK_EX | LOCK_NB) != 0) {
      if (lock >= 0) close(lock);
      unlink(lockPath.c_str());
      rmdir(hidden.c_str());
      return false;
    }
    std::string named = parent + "tav-" + hidden.substr(hidden.size() - 6);
    if (renameat2(AT_FDCWD, hidden.c_str(), AT_FDCWD, named.c_str(), RENAME_NOREPLACE) != 0) {
      const bool taken = errno == EEXIST;
      if (!taken) {
        // A file system without the exclusive rename: the hidden name
        // serves, locked all the same.
        named = hidden;
      } else {
        close(lock);
        unlink(lockPath.c_str());
        rmdir(hidden.c_str());
        continue;
      }
    }
    dir.Path = named + kPathSeparator;
    dir.Private = true;
    dir.Lock = lock;
    PrivateDirectoryPrefix() = dir.Path;
    RemoveStaleRunDirectories(parent, named);
    return true;
  }
  return false;
}

}  // namespace

RunTempDir MakeRunTempDir() {
  RunTempDir dir;
  if (MakePrivateDirectoryIn(TrimmedEnvironmentValue("TEMP"), true, dir)) return dir;
  if (MakePrivateDirectoryIn(TrimmedEnvironmentValue("TMPDIR"), false, dir)) return dir;
  if (MakePrivateDirectoryIn("/tmp", false, dir)) return dir;
  dir.Path = CurrentHostDirectory();
  dir.Private = false;
  return dir;
}

void RemoveRunTempDir(RunTempDir& dir) {
  if (!dir.Private) return;
  // The lock goes first: a directory that stays (something a template left
  // in it) holds nothing of the run any more.
  if (dir.Lock >= 0) {
    unlink((dir.Path + kRunLockName).c_str());
    close(dir.Lock);
    dir.Lock = -1;
  }
  // rmdir refuses a directory with anything left in it, which is the point.
  if (rmdir(dir.Path.c_str()) == 0 || errno == ENOENT) {
    dir.Private = false;
    if (PrivateDirectoryPrefix() == dir.Path) PrivateDirectoryPrefix().clear();
  }
}

}  // namespace tav
