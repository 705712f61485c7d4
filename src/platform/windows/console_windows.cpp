// Console output on Windows: the bytes go to the standard output handle with
// WriteFile, so that a redirected output (which has no console) gets them
// too and the console shows them in its OEM code page.
#include <windows.h>

#include "platform/console.h"
#include "platform/termination_signals.h"

namespace tav {

namespace {

HANDLE ConsoleHandle() { return GetStdHandle(ConsoleOnStandardError() ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE); }

}  // namespace

void WriteConsoleBytes(std::string_view text) {
  HANDLE out = ConsoleHandle();
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    DWORD n = 0;
    if (!WriteFile(out, p, static_cast<DWORD>(left), &n, nullptr) || n == 0) {
      // A reader that went away ends a run that asks for it (the line is
      // lost either way, as DOS lost it).
      DWORD e = GetLastError();
      if (e == ERROR_NO_DATA || e == ERROR_BROKEN_PIPE) NoteClosedOutput();
      return;
    }
    p += n;
    left -= n;
  }
}

bool ConsoleIsTerminal() {
  DWORD mode;
  return GetConsoleMode(ConsoleHandle(), &mode) != 0;
}

bool ConsoleTakesUtf8() { return GetConsoleOutputCP() == CP_UTF8; }

}  // namespace tav
