/*
 * Adds up file lengths below a path and reads the room on its file system. BytesBelow opens the
 * starting directory and hands the descriptor to BytesIn, which calls itself for subdirectories
 * opened relative to the one being read. What cannot be examined or opened adds nothing, so a
 * total may be too low, but the walk goes on.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <string>

#include "platform/disk_usage.h"

namespace tav {
namespace {

// Walks a directory by its descriptor, so that a directory renamed or
// replaced by a link meanwhile is never left for another place.
std::int64_t BytesIn(int directory, int depth) {
  // On success the stream owns the descriptor and closedir ends it; only after a failure must it
  // be closed here.
  DIR* d = fdopendir(directory);
  if (d == nullptr) {
    close(directory);
    return 0;
  }
  std::int64_t bytes = 0;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.' && (e->d_name[1] == '\0' || (e->d_name[1] == '.' && e->d_name[2] == '\0'))) continue;
    struct stat st;
    if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(st.st_mode)) {
      bytes += st.st_size;
    } else if (S_ISDIR(st.st_mode) && depth < 4096) {
      int inner = openat(dirfd(d), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (inner >= 0) bytes += BytesIn(inner, depth + 1);
    }
  }
  closedir(d);
  return bytes;
}

}  // namespace

std::int64_t BytesBelow(std::string_view path) {
  std::string p(path);
  int d = open(p.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // A regular file fails O_DIRECTORY and counts with its own size; a symbolic link gives 0.
  if (d < 0) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
  }
  return BytesIn(d, 0);
}

FileSystemSpace SpaceOf(std::string_view path) {
  struct statvfs s;
  FileSystemSpace space;
  if (statvfs(std::string(path).c_str(), &s) != 0) return space;
  space.Free = static_cast<std::int64_t>(s.f_bavail) * static_cast<std::int64_t>(s.f_frsize);
  space.Total = static_cast<std::int64_t>(s.f_blocks) * static_cast<std::int64_t>(s.f_frsize);
  return space;
}

}  // namespace tav
