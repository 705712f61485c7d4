// Console output on Windows: the bytes go to the standard output handle with
// WriteFile, so that a redirected output (which has no console) gets them
// too and the console shows them in its OEM code page.
#include "platform/console.h"

#include <string>

#include "platform/termination_signals.h"
#include "platform/windows_internal.h"

namespace tav {
namespace {

void WriteAll(std::string_view text) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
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

}  // namespace

void WriteText(std::string_view text) {
  if (InstalledConsoleWriter != nullptr) return InstalledConsoleWriter(text);
  WriteAll(text);
}

void WriteTextLine(std::string_view text) {
  if (InstalledConsoleWriter != nullptr) {
    InstalledConsoleWriter(text);
    return InstalledConsoleWriter(kConsoleLineEnd);
  }
  std::string line(text);
  line += kConsoleLineEnd;
  WriteAll(line);
}

}  // namespace tav
