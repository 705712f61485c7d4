// Windows implementation of the run's private directory: a directory of its
// own inside GetTempPath, the user's temporary directory.
#include "platform/temp_dir.h"

#include <windows.h>

#include "platform/windows/wide_names.h"

#include "platform/file_io.h"

namespace tav {
namespace {

constexpr std::size_t kMaxBaseLength = 200;

bool MakePrivateDirectoryIn(std::string base, RunTempDir& dir) {
  if (base.empty() || base.size() > kMaxBaseLength) return false;
  base = WithSeparator(std::move(base));
  // The name from the clock and the process: a name that is taken is
  // skipped, never reused, since CreateDirectory fails on it.
  DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[16];
    wsprintfA(name, "tav-%06lx", static_cast<unsigned long>((seed + attempt * 7919u) & 0xFFFFFF));
    std::string path = base + name;
    if (CreateDirectoryU(path.c_str(), nullptr)) {
      dir.Path = ResolveHostPath(path) + kPathSeparator;
      dir.Private = true;
      return true;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

}  // namespace

RunTempDir MakeRunTempDir() {
  RunTempDir dir;
  std::string temp = TempPathU();
  if (!temp.empty() && MakePrivateDirectoryIn(temp, dir)) return dir;
  dir.Path = CurrentHostDirectory();
  dir.Private = false;
  return dir;
}

void RemoveRunTempDir(RunTempDir& dir) {
  if (!dir.Private) return;
  // RemoveDirectory refuses a directory with anything left in it.
  if (RemoveDirectoryU(dir.Path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND ||
      GetLastError() == ERROR_PATH_NOT_FOUND)
    dir.Private = false;
}

}  // namespace tav
