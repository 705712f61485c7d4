// POSIX directory lock: flock on the directory itself, which every run
// can open, whatever it may write there.
#include "platform/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/file_io.h"
#include "platform/termination_signals.h"

namespace tav {

DirectoryLock::DirectoryLock(std::string_view directory) {
  std::string path = ResolveHostPath(directory.empty() ? std::string_view(".") : directory);
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // A termination signal ends the wait; the run then ends by it.
  while (flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR || TerminationSignal() != 0) {
      close(fd);
      return;
    }
  }
  handle_ = fd;
}

DirectoryLock::~DirectoryLock() {
  if (handle_ != kNoHostHandle) close(handle_);  // closing lets the lock go
}

}  // namespace tav
