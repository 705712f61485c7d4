#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>

#include "platform/console.h"
#include "platform/environment.h"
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

namespace {

bool LocaleTakesUtf8() {
  // The first of these that is set names the character set, as setlocale
  // would take it.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    std::optional<std::string> value = GetEnvironmentValue(name);
    if (!value || value->empty()) continue;
    std::string lower;
    for (char c : *value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
  }
  return false;
}

}  // namespace

// Asked for every name a run shows: the locale is read once, as a program
// that called setlocale at its start would.
bool ConsoleTakesUtf8() {
  static const bool utf8 = LocaleTakesUtf8();
  return utf8;
}

}  // namespace tav
