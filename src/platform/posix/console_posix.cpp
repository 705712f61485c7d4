#include <unistd.h>

#include <cerrno>

#include "platform/console.h"
#include "platform/termination_signals.h"

namespace tav {

void WriteConsoleBytes(std::string_view text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = write(ConsoleOnStandardError() ? STDERR_FILENO : STDOUT_FILENO, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A reader that went away ends a run that asks for it (the line is
      // lost either way, as DOS lost it).
      if (errno == EPIPE) NoteClosedOutput();
      return;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

bool ConsoleIsTerminal() { return isatty(ConsoleOnStandardError() ? STDERR_FILENO : STDOUT_FILENO) == 1; }

}  // namespace tav
