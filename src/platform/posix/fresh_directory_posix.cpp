// POSIX implementation of unpacking into a fresh directory. Every step
// works on directory handles with AT_SYMLINK_NOFOLLOW and O_NOFOLLOW, and
// entries are put in place by rename, which replaces a link as a directory
// entry and never follows it.
#include "platform/fresh_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/file_io.h"
#include "platform/posix/posix_internal.h"

namespace tav {
namespace {

std::vector<std::string> EntryNames(int directory) {
  std::vector<std::string> names;
  int copy = dup(directory);  // closedir closes it
  if (copy < 0) return names;
  DIR* d = fdopendir(copy);
  if (!d) {
    close(copy);
    return names;
  }
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  return names;
}

int OpenDirectoryAt(int at, const char* name) {
  return openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool RemoveEntriesAt(int directory) {
  bool removed = true;
  for (const std::string& name : EntryNames(directory)) {
    struct stat st;
    if (fstatat(directory, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      removed = false;
    } else if (S_ISDIR(st.st_mode)) {
      int sub = OpenDirectoryAt(directory, name.c_str());
      if (sub >= 0) {
        removed = RemoveEntriesAt(sub) && removed;
        close(sub);
      }
      removed = unlinkat(directory, name.c_str(), AT_REMOVEDIR) == 0 && removed;
    } else {
      removed = unlinkat(directory, name.c_str(), 0) == 0 && removed;
    }
  }
  return removed;
}

bool MoveEntries(int from, int into, bool keep) {
  bool placed = true;
  for (const std::string& entry : EntryNames(from)) {
    const char* name = entry.c_str();
    struct stat fresh, there;
    if (fstatat(from, name, &fresh, AT_SYMLINK_NOFOLLOW) != 0) {
      placed = false;
      continue;
    }
    if (fstatat(into, name, &there, AT_SYMLINK_NOFOLLOW) != 0) {
      // Nothing there: an entry that appears meanwhile is not replaced.
      placed = renameat2(from, name, into, name, RENAME_NOREPLACE) == 0 && placed;
      continue;
    }
    if (S_ISDIR(fresh.st_mode) && S_ISDIR(there.st_mode)) {
      int a = OpenDirectoryAt(from, name);
      int b = OpenDirectoryAt(into, name);
      bool merged = a >= 0 && b >= 0 && MoveEntries(a, b, keep);
      if (a >= 0) close(a);
      if (b >= 0) close(b);
      if (merged) unlinkat(from, name, AT_REMOVEDIR);  // not empty when keep dropped entries
      placed = merged && placed;
      continue;
    }
    if (keep) continue;  // what is there stays; the new entry is dropped
    if (S_ISDIR(there.st_mode)) {
      placed = false;  // a directory is never replaced
    } else if (S_ISDIR(fresh.st_mode)) {
      placed = unlinkat(into, name, 0) == 0 && renameat2(from, name, into, name, RENAME_NOREPLACE) == 0 && placed;
    } else {
      placed = renameat(from, name, into, name) == 0 && placed;
    }
  }
  return placed;
}

}  // namespace

std::string MakeFreshDirectory(std::string_view parent) {
  std::string pattern = WithSeparator(ResolveHostPath(parent.empty() ? std::string_view(".") : parent)) + ".tav-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    FailWithHostError(errno);
    return "";
  }
  return pattern;
}

bool MoveEntriesInto(std::string_view from, std::string_view into, bool keep) {
  int a = open(ResolveHostPath(from).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  int b = open(ResolveHostPath(into).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  bool placed = a >= 0 && b >= 0 && MoveEntries(a, b, keep);
  if (a >= 0) close(a);
  if (b >= 0) close(b);
  return placed;
}

bool RemoveTree(std::string_view path) {
  std::string real = ResolveHostPath(path);
  int d = open(real.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (d < 0) return FailWithHostError(errno);
  bool removed = RemoveEntriesAt(d);
  close(d);
  return rmdir(real.c_str()) == 0 && removed;
}

bool ListEntryNames(std::string_view directory, std::vector<std::string>& names) {
  int fd = open(std::string(directory).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return FailWithHostError(errno);
  names = EntryNames(fd);
  close(fd);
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
