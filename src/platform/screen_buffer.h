// The text of the windowed edition's screen: 80 columns by 25 lines that
// behave like a terminal. A carriage return goes to the start of the line,
// a line feed to the next line, a backspace one column back; a full line
// wraps; below the last line the text scrolls up and the top line is lost.
// Every other byte is a character of the DOS character set.
#pragma once

#include <string>
#include <string_view>

namespace tav {

struct ScreenBuffer {
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  char Cells[kRows][kColumns];
  int Row = 0;
  int Column = 0;
};

void ClearScreenBuffer(ScreenBuffer& screen);
void PutScreenText(ScreenBuffer& screen, std::string_view text);
// The character before the cursor goes, and the cursor with it (line input).
void RubOutScreenCharacter(ScreenBuffer& screen);

// One line without its trailing blanks.
std::string ScreenRowText(const ScreenBuffer& screen, int row);
// The lines up to the last one that holds text, each ended by CR LF but the
// last: what an outside reader of the window gets.
std::string ScreenText(const ScreenBuffer& screen);

}  // namespace tav
