// POSIX implementation of the standard streams.
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console.h"
#include "platform/device_names.h"
#include "platform/posix/posix_internal.h"
#include "platform/termination_signals.h"

namespace tav {
namespace {

HostFile Failed(int hostError) {
  FailWithHostError(hostError);
  return kNoHostFile;
}

// An output redirection may go through a symbolic link only to a device:
// a character device, a pipe or a socket, or one of this process's own
// streams (/dev/stdout leads to /proc/self/fd/1, whatever that is). A link
// to a file, a directory or nowhere may have been planted (an archive
// unpacked here can hold one) and would send the output elsewhere.
bool LinkLeadsToDevice(const std::string& link) {
  std::string at = link;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (lstat(at.c_str(), &st) != 0) return false;
    if (!S_ISLNK(st.st_mode)) return S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
    char text[4096];
    ssize_t n = readlink(at.c_str(), text, sizeof text - 1);
    if (n <= 0) return false;
    std::string to(text, static_cast<std::size_t>(n));
    for (const char* streams : {"/proc/self/fd/", "/proc/thread-self/fd/", "/dev/fd/"})
      if (to.rfind(streams, 0) == 0) return true;
    if (to[0] != '/') {
      std::size_t slash = at.rfind('/');
      to = (slash == std::string::npos ? std::string() : at.substr(0, slash + 1)) + to;
    }
    at = to;
  }
  return false;
}

}  // namespace

HostFile OpenRedirectionFile(std::string_view path, RedirectionMode mode) {
  int flags = mode == RedirectionMode::Read     ? O_RDONLY
              : mode == RedirectionMode::Write  ? O_WRONLY | O_CREAT | O_TRUNC
                                                : O_WRONLY | O_CREAT | O_APPEND;
  if (DosDeviceOf(path) == DosDevice::Console) {
    int fd = open("/dev/tty", (flags & ~(O_CREAT | O_TRUNC)) | O_CLOEXEC);
    if (fd >= 0) return HostFile{fd};
    fd = fcntl(mode == RedirectionMode::Read ? STDIN_FILENO : STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    return fd >= 0 ? HostFile{fd} : Failed(errno);
  }
  std::string real = ResolveHostPath(path);
  if (real.empty()) return Failed(ENOENT);
  // A directory is refused before anything is created or truncated.
  struct stat st;
  if (stat(real.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Failed(EISDIR);
  if (mode != RedirectionMode::Read) {
    if (lstat(real.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      if (!LinkLeadsToDevice(real)) return Failed(EACCES);
    } else {
      flags |= O_NOFOLLOW;  // no link may be put in its place meanwhile
    }
  }
  int fd = open(real.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return Failed(errno);
  return HostFile{fd};
}

// A stream that was closed before comes back closed: remembered as this.
constexpr HostFile kClosedStream{-2};

HostFile ReplaceStandardStream(StandardStream stream, HostFile file) {
  FlushConsole();  // held lines belong to the stream as it was
  int target = static_cast<int>(stream);
  // The stream was closed and the file was given its number: it is in place
  // already, and closing it would leave the stream closed.
  if (file.Handle == target) return kClosedStream;
  int saved = fcntl(target, F_DUPFD_CLOEXEC, 3);
  if (saved < 0 && errno != EBADF) {
    close(file.Handle);
    return Failed(errno);
  }
  if (dup2(file.Handle, target) < 0) {
    int e = errno;
    close(file.Handle);
    if (saved >= 0) close(saved);
    return Failed(e);
  }
  close(file.Handle);
  return saved >= 0 ? HostFile{saved} : kClosedStream;
}

void RestoreStandardStream(StandardStream stream, HostFile saved) {
  int target = static_cast<int>(stream);
  if (saved == kClosedStream) {
    close(target);
    return;
  }
  if (saved.Handle < 0) return;
  dup2(saved.Handle, target);
  close(saved.Handle);
}

HostFile DivertStandardOutput() {
  int kept = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (kept < 0) return Failed(errno);
  if (dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    int e = errno;
    close(kept);
    return Failed(e);
  }
  return HostFile{kept};
}

void WriteKeptOutput(HostFile kept, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = write(kept.Handle, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EPIPE) NoteClosedOutput();
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool IsTerminalStream(StandardStream stream) { return isatty(static_cast<int>(stream)) == 1; }

bool StandardOutputReaderGone() {
  // The write end of a pipe without a reader polls as an error at once.
  pollfd out{STDOUT_FILENO, POLLOUT, 0};
  return poll(&out, 1, 0) == 1 && (out.revents & POLLERR) != 0;
}

bool ReadStandardInputLine(std::string& line) {
  FlushConsole();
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
    ssize_t n = read(file.Handle, buffer, static_cast<size_t>(count));
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    // The same numbers as ReadHostFile: a closed handle, else a read fault.
    SetLastDosError(DosErrorFromHost(errno == EBADF ? EBADF : EIO));
    return -1;
  }
}

long ReadStandardInputOnce(void* buffer, long count) {
  ssize_t n = read(STDIN_FILENO, buffer, static_cast<size_t>(count));
  if (n >= 0) return static_cast<long>(n);
  if (errno == EINTR) return kReadInterrupted;
  SetLastDosError(DosErrorFromHost(errno == EBADF ? EBADF : EIO));
  return -1;
}

void ReportBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

int TerminalColumns(StandardStream stream) {
  winsize size{};
  if (ioctl(static_cast<int>(stream), TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

bool SameTerminal(StandardStream a, StandardStream b) {
  struct stat sa, sb;
  if (!IsTerminalStream(a) || !IsTerminalStream(b)) return false;
  if (fstat(static_cast<int>(a), &sa) != 0 || fstat(static_cast<int>(b), &sb) != 0) return false;
  return sa.st_rdev == sb.st_rdev;
}

}  // namespace tav
