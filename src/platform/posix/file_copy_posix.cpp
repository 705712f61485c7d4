// POSIX implementation of the file copy.
#include "platform/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/file_io.h"
#include "platform/posix/posix_internal.h"

namespace tav {
// The two paths must name different files: without append, opening the target empties it before
// the first read. IsSameHostFile can tell beforehand.
bool CopyHostFile(std::string_view from, std::string_view to, bool append) {
  std::string source = ResolveHostPath(from);
  std::string target = ResolveHostPath(to);
  int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return FailWithHostError(errno);
  struct stat st;
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(in);
    return FailWithHostError(EACCES);
  }
  struct stat existing;
  if (stat(target.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
    close(in);
    return FailWithHostError(EISDIR);
  }
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  int out = open(target.c_str(), flags, 0666);
  if (out < 0) {
    // Kept because close may change errno.
    int e = errno;
    close(in);
    return FailWithHostError(e);
  }
  // NUL, CON and other devices are written to, never stamped or removed.
  struct stat written;
  bool regular = fstat(out, &written) == 0 && S_ISREG(written.st_mode);
  char buffer[65536];
  int error = 0;
  while (true) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (n == 0) break;
    const char* p = buffer;
    // write may take less than asked: if 40000 of 65536 bytes go out, the loop continues with the
    // remaining 25536.
    while (n > 0) {
      ssize_t w = write(out, p, static_cast<std::size_t>(n));
      if (w < 0) {
        if (errno == EINTR) continue;
        error = errno;
        break;
      }
      p += w;
      n -= w;
    }
    if (error) break;
  }
  // Stamped after the last write, which would itself renew the modification time. An appended file
  // keeps its new time.
  if (!error && !append && regular) {
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    futimens(out, times);
  }
  // Some file systems report a failed write only at close; an earlier error takes precedence.
  if (close(out) != 0 && !error) error = errno;
  close(in);
  if (error) {
    // A partial copy is removed, but an append target still holds its older content and stays.
    if (!append && regular) unlink(target.c_str());
    return FailWithHostError(error);
  }
  return true;
}

bool IsSameHostFile(std::string_view a, std::string_view b) {
  struct stat sa, sb;
  std::string pa = ResolveHostPath(a), pb = ResolveHostPath(b);
  // Inode numbers are unique only within one device, so both must agree. Links are followed, and a
  // path that cannot be examined gives false.
  return stat(pa.c_str(), &sa) == 0 && stat(pb.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace tav
