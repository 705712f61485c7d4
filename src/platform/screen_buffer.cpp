/*
 * Keeps a text screen as a grid of bytes with a cursor. PutScreenText writes cells, NextRow moves
 * down or scrolls, and the reading functions trim the blanks that fill unused cells.
 * ClearScreenBuffer must run first, since Cells has no initial value.
 */
#include "platform/screen_buffer.h"

#include <cstring>

namespace tav {
namespace {

void NextRow(ScreenBuffer& screen) {
  screen.Column = 0;
  if (screen.Row + 1 < ScreenBuffer::kRows) {
    ++screen.Row;
    return;
  }
  // The 24 lower rows move up over each other, hence memmove; Row stays at 24.
  std::memmove(screen.Cells[0], screen.Cells[1], sizeof screen.Cells - sizeof screen.Cells[0]);
  std::memset(screen.Cells[ScreenBuffer::kRows - 1], ' ', ScreenBuffer::kColumns);
}

}  // namespace

void ClearScreenBuffer(ScreenBuffer& screen) {
  std::memset(screen.Cells, ' ', sizeof screen.Cells);
  screen.Row = 0;
  screen.Column = 0;
}

void PutScreenText(ScreenBuffer& screen, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\r': screen.Column = 0; break;
      case '\n': NextRow(screen); break;
      case '\b':
        if (screen.Column > 0) --screen.Column;
        break;
      default:
        // The wrap waits for the next character: Column may rest at 80, so a full line followed by
        // CR LF takes one row, not two.
        if (screen.Column == ScreenBuffer::kColumns) NextRow(screen);
        screen.Cells[screen.Row][screen.Column++] = c;
        break;
    }
  }
}

void RubOutScreenCharacter(ScreenBuffer& screen) {
  if (screen.Column == 0) return;
  --screen.Column;
  screen.Cells[screen.Row][screen.Column] = ' ';
}

std::string ScreenRowText(const ScreenBuffer& screen, int row) {
  std::string line(screen.Cells[row], ScreenBuffer::kColumns);
  // For a blank row find_last_not_of gives npos, and npos + 1 is 0, so the whole line is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

std::string ScreenText(const ScreenBuffer& screen) {
  int last = ScreenBuffer::kRows - 1;
  while (last > 0 && ScreenRowText(screen, last).empty()) --last;
  std::string text;
  for (int row = 0; row <= last; ++row) {
    if (row > 0) text += "\r\n";
    text += ScreenRowText(screen, row);
  }
  return text;
}

}  // namespace tav
