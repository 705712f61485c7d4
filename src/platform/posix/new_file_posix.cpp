// POSIX implementation of new files under exact names.
#include "platform/new_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace tav {

// O_EXCL makes open fail with EEXIST when the name is taken, even by a dangling link, so no
// existing file is opened or truncated. The umask still cuts the mode: 0666 under 022 becomes
// 0644.
HostFile CreateNewHostFile(std::string_view path, NewFileMode mode) {
  std::string name(path);
  int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                mode == NewFileMode::Program ? 0777 : mode == NewFileMode::Private ? 0600 : 0666);
  if (fd < 0) {
    SetLastDosError(DosErrorFromHost(errno));
    return kNoHostFile;
  }
  return HostFile{fd};
}

bool ReplaceHostFile(std::string_view from, std::string_view to) {
  std::string source(from);
  std::string target(to);
  // An existing target is replaced in one step, without a moment in which the name is missing;
  // across file systems rename fails instead of copying.
  if (rename(source.c_str(), target.c_str()) != 0) {
    SetLastDosError(DosErrorFromHost(errno));
    return false;
  }
  return true;
}

HostEntry LookUpHostEntry(std::string_view path) {
  std::string name(path);
  HostEntry entry;
  struct stat st;
  // lstat judges a link itself, not its target. A failure of any kind returns the entry with its
  // defaults.
  if (lstat(name.c_str(), &st) != 0) return entry;
  if (S_ISREG(st.st_mode)) {
    entry.kind = HostEntryKind::File;
    entry.readOnlyFlag = !(st.st_mode & S_IWUSR);
  } else if (S_ISLNK(st.st_mode)) {
    entry.kind = HostEntryKind::Link;
  } else if (S_ISDIR(st.st_mode)) {
    entry.kind = HostEntryKind::Directory;
  } else {
    entry.kind = HostEntryKind::Other;
  }
  return entry;
}

}  // namespace tav
