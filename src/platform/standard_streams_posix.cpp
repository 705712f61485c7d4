#include "platform/standard_streams.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace tav {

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
