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

// Every entry of an open directory but "." and ".."; false when it cannot
// be read through to its end (too few descriptors, say): an empty list
// must never stand for a directory that could not be read.
bool EntryNames(int directory, std::vector<std::string>& names) {
  names.clear();
  int copy = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);  // closedir closes it
  if (copy < 0) return FailWithHostError(errno);
  DIR* d = fdopendir(copy);
  if (!d) {
    int e = errno;
    close(copy);
    return FailWithHostError(e);
  }
  errno = 0;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
    errno = 0;
  }
  int e = errno;
  closedir(d);
  return e == 0 || FailWithHostError(e);
}

int OpenDirectoryAt(int at, const char* name) {
  return openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Stops at the first error, so that nothing more goes once something could
// not be looked at.
bool RemoveEntriesAt(int directory) {
  std::vector<std::string> names;
  if (!EntryNames(directory, names)) return false;
  for (const std::string& name : names) {
    struct stat st;
    if (fstatat(directory, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return FailWithHostError(errno);
    if (S_ISDIR(st.st_mode)) {
      int sub = OpenDirectoryAt(directory, name.c_str());
      if (sub < 0) return FailWithHostError(errno);
      bool removed = RemoveEntriesAt(sub);
      close(sub);
      if (!removed) return false;
      if (unlinkat(directory, name.c_str(), AT_REMOVEDIR) != 0) return FailWithHostError(errno);
    } else if (unlinkat(directory, name.c_str(), 0) != 0) {
      return FailWithHostError(errno);
    }
  }
  return true;
}

// Empty directories below directory go, deepest first; anything else stays.
void RemoveEmptyDirectoriesAt(int directory) {
  std::vector<std::string> names;
  if (!EntryNames(directory, names)) return;
  for (const std::string& name : names) {
    struct stat st;
    if (fstatat(directory, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) continue;
    int sub = OpenDirectoryAt(directory, name.c_str());
    if (sub < 0) continue;
    RemoveEmptyDirectoriesAt(sub);
    close(sub);
    unlinkat(directory, name.c_str(), AT_REMOVEDIR);  // fails, as it should, when something is left in it
  }
}

bool MoveEntries(int from, int into, PlaceMode mode, std::vector<std::string>* kept = nullptr,
                 const std::string& prefix = std::string()) {
  std::vector<std::string> names;
  if (!EntryNames(from, names)) return false;
  bool placed = true;
  for (const std::string& entry : names) {
    const char* name = entry.c_str();
    struct stat fresh, there;
    if (fstatat(from, name, &fresh, AT_SYMLINK_NOFOLLOW) != 0) {
      placed = FailWithHostError(errno);
      continue;
    }
    if (fstatat(into, name, &there, AT_SYMLINK_NOFOLLOW) != 0) {
      // Nothing there: an entry that appears meanwhile is not replaced.
      if (renameat2(from, name, into, name, RENAME_NOREPLACE) != 0) placed = FailWithHostError(errno);
      continue;
    }
    if (S_ISDIR(fresh.st_mode) && S_ISDIR(there.st_mode)) {
      int a = OpenDirectoryAt(from, name);
      int b = a >= 0 ? OpenDirectoryAt(into, name) : -1;
      bool merged = b >= 0 ? MoveEntries(a, b, mode, kept, prefix + entry + "/") : FailWithHostError(errno);
      if (a >= 0) close(a);
      if (b >= 0) close(b);
      // Not empty when entries were dropped or left behind.
      if (merged && mode == PlaceMode::Replace && unlinkat(from, name, AT_REMOVEDIR) != 0)
        merged = FailWithHostError(errno);
      if (merged && mode != PlaceMode::Replace) unlinkat(from, name, AT_REMOVEDIR);
      placed = merged && placed;
      continue;
    }
    if (mode == PlaceMode::KeepExisting) {  // what is there stays; the new entry is dropped
      if (kept != nullptr) kept->push_back(prefix + entry);
      continue;
    }
    if (mode == PlaceMode::FreeNamesOnly || S_ISDIR(there.st_mode)) {
      placed = false;  // left behind; a directory is never replaced
    } else if (S_ISDIR(fresh.st_mode)) {
      if (unlinkat(into, name, 0) != 0 || renameat2(from, name, into, name, RENAME_NOREPLACE) != 0)
        placed = FailWithHostError(errno);
    } else if (renameat(from, name, into, name) != 0) {
      placed = FailWithHostError(errno);
    }
  }
  return placed;
}

// Renames from (in the directory at) to to (in into) when nothing of that
// name exists there; NameTaken leaves both as they were.
MoveResult MoveAt(int at, const std::string& from, int into, const std::string& to) {
  if (renameat2(at, from.c_str(), into, to.c_str(), RENAME_NOREPLACE) == 0) return MoveResult::Moved;
  if (errno == EEXIST) return MoveResult::NameTaken;
  if (errno != EINVAL && errno != ENOSYS) {
    FailWithHostError(errno);
    return MoveResult::Failed;
  }
  // A file system without the exclusive rename: a second hard link, which
  // is never made over an existing name, then the old name removed. It
  // works for every entry but a directory.
  struct stat st;
  if (fstatat(at, from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    FailWithHostError(errno);
    return MoveResult::Failed;
  }
  if (S_ISDIR(st.st_mode)) {
    FailWithHostError(EXDEV);
    return MoveResult::Failed;
  }
  if (linkat(at, from.c_str(), into, to.c_str(), 0) != 0) {
    if (errno == EEXIST) return MoveResult::NameTaken;
    FailWithHostError(errno);
    return MoveResult::Failed;
  }
  unlinkat(at, from.c_str(), 0);
  return MoveResult::Moved;
}

// Opens path level by level from the current directory or the root, making
// each level that is missing. A level that exists is opened as the path
// names it (a link there is the user's own, typed as it is); a level made
// here is opened without following anything.
int OpenOrMakeDirectory(const std::string& path) {
  int at = open(!path.empty() && path[0] == kPathSeparator ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (at < 0) {
    FailWithHostError(errno);
    return -1;
  }
  for (std::size_t pos = 0; pos < path.size() && at >= 0;) {
    std::size_t next = path.find(kPathSeparator, pos);
    if (next == std::string::npos) next = path.size();
    std::string level = path.substr(pos, next - pos);
    pos = next + 1;
    if (level.empty() || level == ".") continue;
    int sub = openat(at, level.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (sub < 0 && errno == ENOENT) {
      if (mkdirat(at, level.c_str(), 0777) == 0)
        sub = OpenDirectoryAt(at, level.c_str());
      else if (errno == EEXIST)  // made meanwhile by someone else
        sub = openat(at, level.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    int e = errno;
    close(at);
    at = sub;
    if (at < 0) FailWithHostError(e);
  }
  return at;
}

// A name of its own for a fresh directory, made inside parent with mode
// 0700; empty when none can be made.
std::string MakeFreshDirectoryAt(int parent) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[6];
    if (getentropy(random, sizeof random) != 0) {
      FailWithHostError(errno);
      return "";
    }
    std::string name = ".tav-";
    for (unsigned char c : random) name += letters[c % (sizeof letters - 1)];
    if (mkdirat(parent, name.c_str(), 0700) == 0) return name;
    if (errno != EEXIST) break;
  }
  FailWithHostError(errno);
  return "";
}

// path absolute, without its "." levels and doubled separators, for
// messages.
std::string ShownPath(const std::string& path) {
  std::string whole = !path.empty() && path[0] == kPathSeparator ? path : CurrentHostDirectory() + path;
  std::string shown;
  for (std::size_t pos = 0; pos <= whole.size();) {
    std::size_t next = whole.find(kPathSeparator, pos);
    if (next == std::string::npos) next = whole.size();
    std::string level = whole.substr(pos, next - pos);
    if (!level.empty() && level != ".") shown += kPathSeparator + level;
    pos = next + 1;
  }
  return shown.empty() ? std::string(1, kPathSeparator) : shown;
}

void CloseDescriptor(HostHandle& handle) {
  if (handle >= 0) close(handle);
  handle = kNoHostHandle;
}

}  // namespace

FreshPlacement::~FreshPlacement() {
  CloseDescriptor(here_);
  // The last hold on a removed directory: its release can wait for the
  // disk, which the interpreter's copy leaves to its end.
  if (removed_ && LeaveToCopyEnd(fresh_)) fresh_ = kNoHostHandle;
  CloseDescriptor(fresh_);
  CloseDescriptor(target_);
}

bool FreshPlacement::Begin(std::string_view target) {
  std::string path = ResolveHostPath(target.empty() ? std::string_view(".") : target);
  target_ = OpenOrMakeDirectory(path);
  if (target_ < 0) return false;
  freshName_ = MakeFreshDirectoryAt(target_);
  if (freshName_.empty()) return false;
  fresh_ = OpenDirectoryAt(target_, freshName_.c_str());
  if (fresh_ < 0) return FailWithHostError(errno);
  freshPath_ = WithSeparator(ShownPath(path)) + freshName_;
  return true;
}

HostFile FreshPlacement::NewFile(std::string_view name) {
  int fd = openat(fresh_, std::string(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) FailWithHostError(errno);
  return fd < 0 ? kNoHostFile : HostFile{fd};
}

bool FreshPlacement::ListFresh(std::vector<std::string>& names) {
  if (!EntryNames(fresh_, names)) return false;
  std::sort(names.begin(), names.end());
  return true;
}

bool FreshPlacement::FreshEntryIsDirectory(std::string_view entry) {
  struct stat st;
  return fstatat(fresh_, std::string(entry).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

MoveResult FreshPlacement::MoveEntryOut(std::string_view entry, std::string_view name) {
  return MoveAt(fresh_, std::string(entry), target_, std::string(name));
}

MoveResult FreshPlacement::MoveWhole(std::string_view name) {
  MoveResult moved = MoveAt(target_, freshName_, target_, std::string(name));
  if (moved != MoveResult::Moved) return moved;
  freshPath_ = freshPath_.substr(0, freshPath_.size() - freshName_.size()) + std::string(name);
  freshName_ = name;
  mode_t mask = umask(0);
  umask(mask);
  if (fchmod(fresh_, 0777 & ~mask) != 0) FailWithHostError(errno);
  return moved;
}

bool FreshPlacement::Enter() {
  if (here_ < 0) here_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return here_ >= 0 && fchdir(fresh_) == 0;
}

void FreshPlacement::Leave() {
  if (here_ >= 0 && fchdir(here_) != 0) FailWithHostError(errno);
}

bool FreshPlacement::Place(PlaceMode mode, std::vector<std::string>* kept) {
  return MoveEntries(fresh_, target_, mode, kept);
}

void FreshPlacement::RemoveEmptyDirectories() { RemoveEmptyDirectoriesAt(fresh_); }

bool FreshPlacement::Remove() {
  if (!RemoveEntriesAt(fresh_)) return false;
  return RemoveIfEmpty();
}

bool FreshPlacement::RemoveIfEmpty() {
  removed_ = unlinkat(target_, freshName_.c_str(), AT_REMOVEDIR) == 0;
  return removed_ || FailWithHostError(errno);
}

std::string MakeFreshDirectory(std::string_view parent) {
  std::string pattern = WithSeparator(ResolveHostPath(parent.empty() ? std::string_view(".") : parent)) + ".tav-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    FailWithHostError(errno);
    return "";
  }
  return pattern;
}

bool MoveEntriesInto(std::string_view from, std::string_view into, PlaceMode mode) {
  int a = open(ResolveHostPath(from).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  int b = open(ResolveHostPath(into).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  bool placed = a >= 0 && b >= 0 ? MoveEntries(a, b, mode) : FailWithHostError(errno);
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
  return removed && (rmdir(real.c_str()) == 0 || FailWithHostError(errno));
}

bool ListEntryNames(std::string_view directory, std::vector<std::string>& names) {
  int fd = open(std::string(directory).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return FailWithHostError(errno);
  bool listed = EntryNames(fd, names);
  close(fd);
  if (!listed) return false;
  std::sort(names.begin(), names.end());
  return true;
}

MoveResult MoveWithoutReplacing(std::string_view from, std::string_view to) {
  return MoveAt(AT_FDCWD, std::string(from), AT_FDCWD, std::string(to));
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
