// POSIX implementation of the standard streams.
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/device_names.h"
#include "platform/posix_internal.h"

namespace tav {
namespace {

HostFile Failed(int hostError) {
  FailWithHostError(hostError);
  return kNoHostFile;
}

}  // namespace

HostFile OpenRedirectionFile(std::string_view path, RedirectionMode mode) {
  int flags = mode == RedirectionMode::Read     ? O_RDONLY
              : mode == RedirectionMode::Write  ? O_WRONLY | O_CREAT | O_TRUNC
                                                : O_WRONLY | O_CREAT | O_APPEND;
  if (DosDeviceOf(path) == DosDevice::Console) {
    int fd = open("/dev/tty", (flags & ~(O_CREAT | O_TRUNC)) | O_CLOEXEC);
    if (fd >= 0) return fd;
    fd = fcntl(mode == RedirectionMode::Read ? STDIN_FILENO : STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    return fd >= 0 ? fd : Failed(errno);
  }
  std::string real = ResolveHostPath(path);
  if (real.empty()) return Failed(ENOENT);
  // A directory is refused before anything is created or truncated.
  struct stat st;
  if (stat(real.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Failed(EISDIR);
  int fd = open(real.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return Failed(errno);
  return fd;
}

HostFile ReplaceStandardStream(StandardStream stream, HostFile file) {
  int target = static_cast<int>(stream);
  // The stream was closed and the file was given its number: it is in place
  // already, and closing it would leave the stream closed.
  if (file == target) return -2;
  int saved = fcntl(target, F_DUPFD_CLOEXEC, 3);
  if (saved < 0 && errno != EBADF) {
    close(file);
    return Failed(errno);
  }
  if (dup2(file, target) < 0) {
    int e = errno;
    close(file);
    if (saved >= 0) close(saved);
    return Failed(e);
  }
  close(file);
  // A stream that was closed before comes back closed: remember it as -2.
  return saved >= 0 ? saved : -2;
}

void RestoreStandardStream(StandardStream stream, HostFile saved) {
  int target = static_cast<int>(stream);
  if (saved == -2) {
    close(target);
    return;
  }
  if (saved < 0) return;
  dup2(saved, target);
  close(saved);
}

HostFile DivertStandardOutput() {
  int kept = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (kept < 0) return Failed(errno);
  if (dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    int e = errno;
    close(kept);
    return Failed(e);
  }
  return kept;
}

bool IsTerminalStream(StandardStream stream) { return isatty(static_cast<int>(stream)) == 1; }

void WriteErrorLine(std::string_view text) {
  std::string line(text);
  line += '\n';
  WriteHostFile(STDERR_FILENO, line.data(), static_cast<long>(line.size()));
}

bool ReadStandardInputLine(std::string& line) {
  line.clear();
  while (true) {
    char c;
    ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n < 0) {
      if (errno == EINTR) return false;  // Ctrl-C: the line is given up
      return !line.empty();
    }
    if (n == 0) return !line.empty();
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line += c;
  }
}

long ReadAvailable(HostFile file, void* buffer, long count) {
  for (;;) {
    ssize_t n = read(file, buffer, static_cast<size_t>(count));
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    // The same numbers as ReadHostFile: a closed handle, else a read fault.
    SetLastDosError(DosErrorFromHost(errno == EBADF ? EBADF : EIO));
    return -1;
  }
}

void ReportBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

}  // namespace tav
