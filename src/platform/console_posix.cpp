#include "platform/console.h"

#include <unistd.h>

#include <cerrno>

#include "platform/termination_signals.h"
#include <string>

namespace tav {
namespace {

void WriteAll(int fd, std::string_view text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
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

}  // namespace

void WriteText(std::string_view text) { WriteAll(STDOUT_FILENO, text); }

void WriteTextLine(std::string_view text) {
  std::string line(text);
  line += kConsoleLineEnd;
  WriteAll(STDOUT_FILENO, line);
}

}  // namespace tav
