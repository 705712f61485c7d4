// POSIX implementation of the environment block files.
#include "platform/environment_block_file.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/file_io.h"
#include "platform/termination_signals.h"

namespace tav {
namespace {

// Opens path when it is a block file of ours; -1 otherwise.
int OpenBlockFile(std::string_view path, int flags, struct stat& st) {
  std::string p(path);
  if (p.empty()) return -1;
  int fd = open(p.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    SetLastDosError(DosErrorFromHost(errno));
    return -1;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
      !IsValidEnvironmentBlockSize(static_cast<std::size_t>(st.st_size))) {
    close(fd);
    SetLastDosError(kDosAccessDenied);
    return -1;
  }
  return fd;
}

}  // namespace

bool ReadEnvironmentBlockFile(std::string_view path, EnvironmentBlock& block) {
  struct stat st;
  int fd = OpenBlockFile(path, O_RDONLY, st);
  if (fd < 0) return false;
  EnvironmentBlock data(static_cast<std::size_t>(st.st_size));
  ssize_t n;
  do {
    n = pread(fd, data.data(), data.size(), 0);
  } while (n < 0 && errno == EINTR);
  close(fd);
  if (n != static_cast<ssize_t>(data.size())) return false;
  block = std::move(data);
  return true;
}

bool WriteEnvironmentBlockFile(std::string_view path, const EnvironmentBlock& block) {
  if (!IsValidEnvironmentBlockSize(block.size())) return false;
  std::string p(path);
  int fd = open(p.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  bool ours = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
  ssize_t n = -1;
  if (ours) {
    do {
      n = pwrite(fd, block.data(), block.size(), 0);
    } while (n < 0 && errno == EINTR);
  }
  // Cut only when it was longer: a truncation to the size a file already
  // has is one more change of its inode on the disk.
  bool done = n == static_cast<ssize_t>(block.size()) &&
              (st.st_size <= static_cast<off_t>(block.size()) ||
               ftruncate(fd, static_cast<off_t>(block.size())) == 0);
  close(fd);
  return done;
}

std::string CreateEnvironmentBlockFile() {
  for (const char* variable : {"TEMP", "TMPDIR"}) {
    const char* dir = getenv(variable);
    if (!dir || !*dir) continue;
    // The path must name the file after a change of directory too.
    std::string pattern =
        WithSeparator(dir[0] == kPathSeparator ? std::string(dir) : CurrentHostDirectory() + dir) + "tavenv-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkostemp(name.data(), O_CLOEXEC);  // mode 0600
    if (fd >= 0) {
      close(fd);
      return std::string(name.data());
    }
  }
  char name[] = "/tmp/tavenv-XXXXXX";
  int fd = mkostemp(name, O_CLOEXEC);
  if (fd < 0) return std::string();
  close(fd);
  return std::string(name);
}

void RemoveEnvironmentBlockFile(std::string_view path) {
  std::string p(path);
  if (!p.empty()) unlink(p.c_str());
}

namespace {

char blockToRemove[4096];
bool pipeTaken = false;  // SIGPIPE ends us through RemoveAndEnd as well

// The program it runs ends too: it would run on without anyone to wait
// for it. A write to a closed output is ours alone: nothing goes on.
void RemoveAndEnd(int signalNumber) {
  if (signalNumber != SIGPIPE) SignalRunningChild(signalNumber);
  if (blockToRemove[0]) unlink(blockToRemove);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

}  // namespace

void RemoveBlockFileOnTermination(std::string_view path) {
  if (path.empty() || path.size() >= sizeof blockToRemove) {
    signal(SIGHUP, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    if (pipeTaken) signal(SIGPIPE, SIG_DFL);
    pipeTaken = false;
    blockToRemove[0] = '\0';
    return;
  }
  path.copy(blockToRemove, path.size());
  blockToRemove[path.size()] = '\0';
  struct sigaction sa{};
  sa.sa_handler = RemoveAndEnd;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGHUP, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  // A reader that went away (tav piped into head) ends the interpreter at
  // its next line, as before, and the block goes with it. Ignored, the
  // signal stays ignored: the writes then only fail.
  struct sigaction before{};
  sigaction(SIGPIPE, nullptr, &before);
  if (before.sa_handler == SIG_DFL || pipeTaken) {
    sigaction(SIGPIPE, &sa, nullptr);
    pipeTaken = true;
  }
}

}  // namespace tav
