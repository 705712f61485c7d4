// POSIX implementation of the moves out of a private directory.
#include "platform/entry_moves.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix_internal.h"

namespace tav {

std::string MakePrivateDirectoryIn(std::string_view parent, std::string_view prefix) {
  std::string pattern(parent);
  if (pattern.empty()) pattern = ".";
  if (pattern.back() != '/') pattern += '/';
  pattern += prefix;
  pattern += "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {  // mode 0700
    FailWithHostError(errno);
    return std::string();
  }
  return pattern;
}

bool ListEntryNames(std::string_view directory, std::vector<std::string>& names) {
  names.clear();
  DIR* dir = opendir(std::string(directory).c_str());
  if (dir == nullptr) return FailWithHostError(errno);
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return true;
}

MoveResult MoveWithoutReplacing(std::string_view from, std::string_view to) {
  std::string source(from), target(to);
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return MoveResult::Moved;
  if (errno == EEXIST) return MoveResult::NameTaken;
  if (errno != EINVAL && errno != ENOSYS) {
    FailWithHostError(errno);
    return MoveResult::Failed;
  }
  // A file system without the exclusive rename: a second hard link, which
  // is never made over an existing name, then the old name removed. It
  // works for every entry but a directory.
  struct stat st;
  if (lstat(source.c_str(), &st) != 0) {
    FailWithHostError(errno);
    return MoveResult::Failed;
  }
  if (S_ISDIR(st.st_mode)) {
    FailWithHostError(EXDEV);
    return MoveResult::Failed;
  }
  if (linkat(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), 0) != 0) {
    if (errno == EEXIST) return MoveResult::NameTaken;
    FailWithHostError(errno);
    return MoveResult::Failed;
  }
  unlink(source.c_str());
  return MoveResult::Moved;
}

bool GiveDirectoryUsualMode(std::string_view directory) {
  mode_t mask = umask(0);
  umask(mask);
  std::string path(directory);
  // The directory itself, never what a link of that name points to.
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return FailWithHostError(errno);
  bool ok = fchmod(fd, 0777 & ~mask) == 0;
  int e = errno;
  close(fd);
  return ok || FailWithHostError(e);
}

}  // namespace tav
