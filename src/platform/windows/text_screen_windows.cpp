// The text screen as the console's active screen buffer: its visible window
// is read with ReadConsoleOutputCharacter and emptied with
// FillConsoleOutputCharacter. Without a console no screen can be read.
#include "platform/text_screen.h"

#include <windows.h>

#include "platform/windows/wide_names.h"

#include <string>

namespace tav {
namespace {

// CONOUT$ names the active screen buffer even when standard output is redirected. Failure becomes
// null, so callers test the handle plainly; an open one is theirs to close.
HANDLE ConsoleOutput() {
  HANDLE h = CreateFileU("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

}  // namespace

bool ReadTextScreen(std::vector<Text>& rows) {
  rows.clear();
  HANDLE h = ConsoleOutput();
  if (!h) return false;
  CONSOLE_SCREEN_BUFFER_INFO info;
  bool read = GetConsoleScreenBufferInfo(h, &info) != 0;
  if (read) {
    // The window's edges are inclusive, hence the 1: Left 0 and Right 79 give 80 columns.
    SHORT width = static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1);
    for (SHORT y = info.srWindow.Top; y <= info.srWindow.Bottom && static_cast<int>(rows.size()) < kMaxScreenRows; ++y) {
      std::string row(static_cast<std::size_t>(width), ' ');
      DWORD n = 0;
      COORD at{info.srWindow.Left, y};
      if (!ReadConsoleOutputCharacterA(h, row.data(), static_cast<DWORD>(width), at, &n)) {
        read = false;
        break;
      }
      // n is the number of characters really read, which may be less than the width.
      row.resize(n);
      rows.push_back(Text(std::string_view(row)));
    }
  }
  CloseHandle(h);
  // Rows read before a failure are dropped, so false comes with an empty list.
  if (!read) rows.clear();
  return read;
}

void ClearTextScreen() {
  HANDLE h = ConsoleOutput();
  if (!h) return;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(h, &info)) {
    // The whole buffer, scrollback included, not only the window: 80 by 300 gives 24000 cells.
    DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    DWORD n = 0;
    COORD origin{0, 0};
    FillConsoleOutputCharacterA(h, ' ', cells, origin, &n);
    // Filling characters leaves colours as they were, so the current attributes are spread
    // separately.
    FillConsoleOutputAttribute(h, info.wAttributes, cells, origin, &n);
    SetConsoleCursorPosition(h, COORD{info.srWindow.Left, info.srWindow.Top});
  }
  CloseHandle(h);
}

}  // namespace tav
