// POSIX implementation of the run's private directory.
#include "platform/temp_dir.h"

#include <stdlib.h>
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
  std::string pattern = base + (base == "/" ? "" : "/") + "tav-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) return false;  // mkdtemp makes it with mode 0700
  dir.Path = std::string(buffer.data()) + kPathSeparator;
  dir.Private = true;
  PrivateDirectoryPrefix() = dir.Path;
  return true;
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
  // rmdir refuses a directory with anything left in it, which is the point.
  if (rmdir(dir.Path.c_str()) == 0 || errno == ENOENT) {
    dir.Private = false;
    if (PrivateDirectoryPrefix() == dir.Path) PrivateDirectoryPrefix().clear();
  }
}

}  // namespace tav
