#include <unistd.h>

#include <cerrno>

#include "platform/console.h"

namespace tav {

void WriteConsoleBytes(std::string_view text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = write(STDOUT_FILENO, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

bool ConsoleIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace tav
