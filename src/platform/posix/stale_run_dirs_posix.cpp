// The sweep of private directories that runs killed on the way left behind
// (SIGKILL gives a run no chance to remove its script, password included).
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/posix_internal.h"

namespace tav {
namespace {

bool IsRunDirectoryName(std::string_view name) {
  if (name.size() != 10 || name.substr(0, 4) != "tav-") return false;
  for (char c : name.substr(4))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

bool EndsWith(std::string_view name, std::string_view end) {
  return name.size() >= end.size() && name.substr(name.size() - end.size()) == end;
}

// The files a run makes there and removes at its end. Its back-up copy of
// an archive (".BAK") and the copy of standard input may be the only copy
// of the user's data: they are never removed.
bool IsOwnFile(std::string_view name) {
  if (name == kRunLockName || name == "VOVOVER.$WP") return true;
  if (name.substr(0, 9) == "TAV@TAV@.") return true;
  if (name.size() == 12 && EndsWith(name, ".$FC")) return true;
  if (name.size() == 12 && name.substr(0, 3) == "QX$")
    return EndsWith(name, ".BAT") || EndsWith(name, ".BTM") || EndsWith(name, ".LST");
  return false;
}

void SweepDirectory(int parent, const std::string& name) {
  int dir = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return;
  struct stat st;
  if (fstat(dir, &st) != 0 || st.st_uid != geteuid()) {
    close(dir);
    return;
  }
  // A run that lives holds its lock; one that is gone holds nothing. A
  // directory without a lock file may be in use by a program that keeps
  // none (an earlier TAV): it is left alone.
  int lock = openat(dir, kRunLockName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (lock < 0 || flock(lock, LOCK_EX | LOCK_NB) != 0) {
    if (lock >= 0) close(lock);
    close(dir);
    return;
  }
  std::vector<std::string> own;
  if (DIR* listing = fdopendir(dup(dir))) {
    while (dirent* e = readdir(listing)) {
      std::string entry = e->d_name;
      struct stat file;
      if (entry != kRunLockName && IsOwnFile(entry) && fstatat(dir, entry.c_str(), &file, AT_SYMLINK_NOFOLLOW) == 0 &&
          (S_ISREG(file.st_mode) || S_ISLNK(file.st_mode)))
        own.push_back(entry);
    }
    closedir(listing);
  }
  for (const std::string& entry : own) unlinkat(dir, entry.c_str(), 0);
  unlinkat(dir, kRunLockName, 0);
  close(lock);
  close(dir);
  // Only an empty directory goes; one with anything else in it stays.
  unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

}  // namespace

void RemoveStaleRunDirectories(const std::string& base, const std::string& own) {
  int parent = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) return;
  std::vector<std::string> names;
  if (DIR* listing = fdopendir(dup(parent))) {
    while (dirent* e = readdir(listing)) {
      std::string name = e->d_name;
      if (IsRunDirectoryName(name) && base + name != own) names.push_back(name);
    }
    closedir(listing);
  }
  for (const std::string& name : names) {
    struct stat st;
    // A link of that name is no directory of a run.
    if (fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid())
      SweepDirectory(parent, name);
  }
  close(parent);
}

}  // namespace tav
