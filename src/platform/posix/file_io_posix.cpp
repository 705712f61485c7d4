// POSIX implementation of the file interface.
#include "platform/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "platform/device_names.h"
#include "platform/posix/posix_internal.h"

namespace tav {
namespace {

thread_local int lastDosError = 0;
thread_local int lastHostError = 0;


// The lowest entry in byte order of dir that equals component without
// regard to case ("" for none); false when dir cannot be read. With
// linksAsTyped a symbolic link is taken only when spelt exactly as
// component: a link that an archive left under another spelling ("OUT"
// for a typed "out") must not lead the name elsewhere.
bool ListCaseFreeMatch(const std::string& dir, const std::string& component, std::string& best, bool linksAsTyped) {
  best.clear();
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  while (dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (name.size() != component.size()) continue;
    if (strcasecmp(e->d_name, component.c_str()) != 0) continue;
    if (linksAsTyped && name != component) {
      struct stat st;
      bool link = e->d_type == DT_LNK ||
                  (e->d_type == DT_UNKNOWN && fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                   S_ISLNK(st.st_mode));
      if (link) continue;
    }
    if (best.empty() || name < best) best = name;
  }
  closedir(d);
  return true;
}

// Picks the entry of directory dir that names component: exact first, else
// the lowest in byte order that equals it without regard to case and is no
// link. A component that matches nothing stays as given, and missing says
// so: nothing can lie below it.
std::string MatchComponent(const std::string& dir, const std::string& component, bool exactKnownMissing,
                           bool& missing) {
  missing = false;
  struct stat st;
  std::string exact = dir + component;
  if (!exactKnownMissing && lstat(exact.c_str(), &st) == 0) return component;
  // The run's private directory holds only what the run put there, under
  // the names it gave: no other spelling of a name to look for. Nor has a
  // name without letters (a mask such as "*.*", a number) any other
  // spelling: case is ASCII case here (the run keeps the C locale, in which
  // strcasecmp folds only A to Z).
  std::string best;
  const bool otherSpellings = std::any_of(component.begin(), component.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  if (otherSpellings && (dir.empty() || dir != PrivateDirectoryPrefix())) ListCaseFreeMatch(dir, component, best, true);
  missing = best.empty();
  return missing ? component : best;
}

}  // namespace

bool MatchEntryWithoutCase(std::string_view directory, std::string_view name, std::string& match) {
  return ListCaseFreeMatch(std::string(directory), std::string(name), match, false);
}

int DosErrorFromHost(int hostError) {
  switch (hostError) {
    case 0: return kDosNoError;
    case ENOENT: return kDosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kDosPathNotFound;
    case EMFILE:
    case ENFILE: return kDosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
    case EISDIR:
    case ETXTBSY:
    case ENOTEMPTY:
    case EBUSY: return kDosAccessDenied;
    case ENXIO:
    case ENODEV: return kDosInvalidDrive;
    case EBADF: return kDosFileNotOpen;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDosWriteFault;
    case EIO: return kDosReadFault;
    default: return kDosAccessDenied;
  }
}

HostFile StandardHostFile(StandardStream stream) { return HostFile{static_cast<int>(stream)}; }

int LastDosError() { return lastDosError; }

bool FailWithHostError(int hostError) {
  lastDosError = DosErrorFromHost(hostError);
  lastHostError = hostError;
  return false;
}

std::string LastHostErrorText() { return lastHostError == 0 ? std::string("unknown error") : std::strerror(lastHostError); }
void SetLastDosError(int error) { lastDosError = error; }

std::string ResolveHostPath(std::string_view path) {
  std::string given(path);
  if (auto device = HostDeviceFor(given)) return *device;
  // A name in the run's private directory is spelt as the run made it: no
  // other spelling can be there, and nothing needs to be looked at.
  const std::string& prefix = PrivateDirectoryPrefix();
  if (!prefix.empty() && given.size() > prefix.size() && given.compare(0, prefix.size(), prefix) == 0 &&
      given.find(kPathSeparator, prefix.size()) == std::string::npos)
    return given;
  // A path that exists as written is its own exact spelling: one look
  // instead of one per component.
  struct stat st;
  if (given.empty() || lstat(given.c_str(), &st) == 0) return given;
  // So is its longest leading part that exists as written (every level
  // above an existing path exists as written too). It is looked for from
  // the end, where the missing or otherwise spelt levels most often are (a
  // program looked for along PATH, a file to create, a configuration
  // directory not made yet), not level by level from the root.
  const bool absolute = given[0] == kPathSeparator;
  std::size_t pos = absolute ? 1 : 0;
  for (std::size_t cut = given.rfind(kPathSeparator); cut != std::string::npos && cut > 0;
       cut = given.rfind(kPathSeparator, cut - 1)) {
    if (lstat(given.substr(0, cut).c_str(), &st) == 0) {
      pos = cut + 1;
      break;
    }
  }
  std::string result = given.substr(0, pos);
  // The first level past that part was just seen to be missing as written;
  // once a level matches nothing at all, the levels below it stay as given
  // without a look.
  bool firstLevel = true;
  bool missing = false;
  while (pos <= given.size()) {
    std::size_t next = given.find(kPathSeparator, pos);
    std::string component =
        given.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
    if (component.empty() || component == "." || component == ".." || missing) {
      result += component;
    } else {
      result += MatchComponent(result, component, firstLevel, missing);
    }
    firstLevel = false;
    if (next == std::string::npos) break;
    result += kPathSeparator;
    pos = next + 1;
  }
  return result;
}

HostFile OpenHostFile(std::string_view path, FileAccess access) {
  int flags = access == FileAccess::Read    ? O_RDONLY
              : access == FileAccess::Write ? O_WRONLY
                                            : O_RDWR;
  // The path as written first (the found files are in the host's spelling
  // already); the case-insensitive match only when that names nothing.
  std::string given(path);
  const bool device = HostDeviceFor(given).has_value();
  int fd = device ? -1 : open(given.c_str(), flags | O_CLOEXEC);
  if (fd < 0 && (device || errno == ENOENT || errno == ENOTDIR)) {
    const int firstError = errno;
    std::string real = ResolveHostPath(path);
    if (device || real != given)
      fd = open(real.c_str(), flags | O_CLOEXEC);
    else
      errno = firstError;
  }
  if (fd < 0) {
    FailWithHostError(errno);
    return kNoHostFile;
  }
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    FailWithHostError(EACCES);
    return kNoHostFile;
  }
  return HostFile{fd};
}

namespace {

// The directory of the found file opened last: the files of one search
// entry share it, and each is then opened from it instead of being walked
// to from the root again.
struct FoundDirectory {
  std::string Path;
  int Handle = -1;
};

// Non-blocking: the search saw a file, but a FIFO or device put in its
// place since would hold the open (and the run) until someone wrote to it.
// Reads of a regular file are not changed by the flag.
constexpr int kFoundFileFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;

int OpenFoundFileIn(FoundDirectory& directory, const std::string& path) {
  std::size_t slash = path.rfind(kPathSeparator);
  if (slash == std::string::npos || slash + 1 == path.size()) return open(path.c_str(), kFoundFileFlags);
  std::string_view parent(path.data(), slash + 1);
  if (directory.Path != parent) {
    if (directory.Handle >= 0) close(directory.Handle);
    directory.Path = parent;
    directory.Handle = open(directory.Path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  if (directory.Handle < 0) return open(path.c_str(), kFoundFileFlags);
  return openat(directory.Handle, path.c_str() + slash + 1, kFoundFileFlags);
}

}  // namespace

HostFile OpenFoundHostFile(std::string_view path) {
  static FoundDirectory lastDirectory;
  std::string given(path);
  if (!HostDeviceFor(given).has_value()) {
    int fd = OpenFoundFileIn(lastDirectory, given);
    if (fd >= 0) return HostFile{fd};
    if (errno != ENOENT && errno != ENOTDIR) {
      FailWithHostError(errno);
      return kNoHostFile;
    }
  }
  return OpenHostFile(path, FileAccess::Read);
}

std::string& PrivateDirectoryPrefix() {
  static std::string prefix;
  return prefix;
}

static HostFile CreateWithMode(std::string_view path, mode_t mode) {
  std::string real = ResolveHostPath(path);
  const std::string& prefix = PrivateDirectoryPrefix();
  if (!prefix.empty() && real.compare(0, prefix.size(), prefix) == 0) mode = 0600;
  int fd = open(real.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) {
    FailWithHostError(errno);
    return kNoHostFile;
  }
  return HostFile{fd};
}

HostFile CreateHostFile(std::string_view path) { return CreateWithMode(path, 0666); }
HostFile CreatePrivateHostFile(std::string_view path) { return CreateWithMode(path, 0600); }

namespace {

// Reads until count bytes are in or the file ends; readOnce(at, n, done)
// reads once into at, done bytes into the whole.
template <typename ReadOnce>
long ReadFully(void* buffer, long count, ReadOnce readOnce) {
  long done = 0;
  char* p = static_cast<char*>(buffer);
  while (done < count) {
    ssize_t n = readOnce(p + done, static_cast<size_t>(count - done), done);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailWithHostError(errno == EBADF ? EBADF : EIO);
      return done > 0 ? done : -1;
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

}  // namespace

long ReadHostFile(HostFile file, void* buffer, long count) {
  return ReadFully(buffer, count, [file](char* at, size_t n, long) { return read(file.Handle, at, n); });
}

long ReadHostFileAt(HostFile file, std::int64_t offset, void* buffer, long count) {
  return ReadFully(buffer, count, [file, offset](char* at, size_t n, long done) {
    return pread(file.Handle, at, n, static_cast<off_t>(offset + done));
  });
}

long WriteHostFile(HostFile file, const void* buffer, long count) {
  long done = 0;
  const char* p = static_cast<const char*>(buffer);
  while (done < count) {
    ssize_t n = write(file.Handle, p + done, static_cast<size_t>(count - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      FailWithHostError(error == EBADF ? EBADF : ENOSPC);
      lastHostError = error;
      return done > 0 ? done : -1;
    }
    done += n;
  }
  return done;
}

std::int64_t SeekHostFile(HostFile file, std::int64_t offset, SeekFrom from) {
  int whence = from == SeekFrom::Start ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : SEEK_END;
  off_t r = lseek(file.Handle, static_cast<off_t>(offset), whence);
  if (r < 0) {
    FailWithHostError(errno);
    return -1;
  }
  return r;
}

std::int64_t HostFileSize(HostFile file) {
  struct stat st;
  if (fstat(file.Handle, &st) != 0) {
    FailWithHostError(errno);
    return -1;
  }
  return st.st_size;
}

bool TruncateHostFile(HostFile file, std::int64_t size) {
  if (ftruncate(file.Handle, static_cast<off_t>(size)) != 0) return FailWithHostError(errno);
  return true;
}

bool CloseHostFile(HostFile file) {
  if (file == kNoHostFile) return FailWithHostError(EBADF);
  if (close(file.Handle) != 0) return FailWithHostError(errno);
  return true;
}

bool DeleteHostFile(std::string_view path) {
  // NUL and CON are devices, not files: as under DOS they cannot be deleted
  // (unlinking /dev/null would take it away from every program).
  if (DosDeviceOf(path) != DosDevice::None) return FailWithHostError(EACCES);
  std::string real = ResolveHostPath(path);
  // unlink never takes a directory away on Linux; only a refusal needs the
  // look at what is there, so that a directory is refused as DOS refuses
  // it.
  if (unlink(real.c_str()) == 0) return true;
  const int error = errno;
  struct stat st;
  if (error != ENOENT && lstat(real.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return FailWithHostError(EACCES);
  return FailWithHostError(error);
}

bool RenameHostFile(std::string_view from, std::string_view to) {
  if (DosDeviceOf(from) != DosDevice::None || DosDeviceOf(to) != DosDevice::None) return FailWithHostError(EACCES);
  std::string realFrom = ResolveHostPath(from);
  std::string realTo = ResolveHostPath(to);
#ifdef SYS_renameat2
  if (syscall(SYS_renameat2, AT_FDCWD, realFrom.c_str(), AT_FDCWD, realTo.c_str(), 1u /* RENAME_NOREPLACE */) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return FailWithHostError(errno);
#endif
  // File systems without renameat2: a hard link cannot replace either.
  if (link(realFrom.c_str(), realTo.c_str()) != 0) return FailWithHostError(errno);
  if (unlink(realFrom.c_str()) != 0) {
    int e = errno;
    unlink(realTo.c_str());
    return FailWithHostError(e);
  }
  return true;
}

bool MakeHostDirectory(std::string_view path) {
  std::string real = ResolveHostPath(path);
  if (mkdir(real.c_str(), 0777) != 0) return FailWithHostError(errno);
  return true;
}

bool RemoveHostDirectory(std::string_view path) {
  std::string real = ResolveHostPath(path);
  if (rmdir(real.c_str()) != 0) return FailWithHostError(errno);
  return true;
}

bool HostPathWithinLimits(std::string_view path) {
  if (path.size() >= PATH_MAX) return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(kPathSeparator, start);
    if (end == std::string_view::npos) end = path.size();
    if (end - start > NAME_MAX) return false;
    start = end + 1;
  }
  return true;
}

bool HostFileExists(std::string_view path) {
  struct stat st;
  std::string real = ResolveHostPath(path);
  return stat(real.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool HostLinkExists(std::string_view path) {
  struct stat st;
  std::string real = ResolveHostPath(path);
  return lstat(real.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool HostDirectoryExists(std::string_view path) {
  struct stat st;
  std::string real = ResolveHostPath(path);
  return stat(real.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string CurrentHostDirectory() {
  std::vector<char> buffer(4096);
  if (!getcwd(buffer.data(), buffer.size())) return "./";
  std::string dir = buffer.data();
  if (dir.empty() || dir.back() != kPathSeparator) dir += kPathSeparator;
  return dir;
}

bool SetCurrentHostDirectory(std::string_view path) {
  std::string real = ResolveHostPath(path);
  if (real.empty()) {
    SetLastDosError(kDosPathNotFound);
    return false;
  }
  if (chdir(real.c_str()) != 0) return FailWithHostError(errno);
  return true;
}

}  // namespace tav
