/*
 * Checks the screen by writing text and comparing the text and cursor that result. A table covers
 * line ends, backspaces and wrapping, each case on a freshly cleared buffer; separate tests cover
 * scrolling and rubbing out. The cursor is compared as well because ScreenText trims trailing
 * blanks and cannot show where it rests.
 */
#include "platform/screen_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace tav {
namespace {

struct ScreenCase {
  const char* name;
  std::string written;
  std::string text;  // ScreenText afterwards
  int row, column;
};

TEST(ScreenBuffer, BehavesLikeATerminal) {
  const std::string full(80, 'x');
  const ScreenCase cases[] = {
      {"line ends", "one\r\ntwo", "one\r\ntwo", 1, 3},
      {"carriage return overwrites", "abcdef\rXY", "XYcdef", 0, 2},
      {"lone line feed keeps nothing of the column", "ab\ncd", "ab\r\ncd", 1, 2},
      {"backspace moves back only", "abc\b\bZ", "aZc", 0, 2},
      {"backspace stops at the first column", "\b\bq", "q", 0, 1},
      {"a full line wraps before the next character", full + "y", full + "\r\ny", 1, 1},
      {"a full line alone does not wrap yet", full, full, 0, 80},
      {"DOS characters stay bytes", "\xC9\xCD\xBB", "\xC9\xCD\xBB", 0, 3},
  };
  for (const ScreenCase& c : cases) {
    ScreenBuffer screen;
    ClearScreenBuffer(screen);
    PutScreenText(screen, c.written);
    EXPECT_EQ(ScreenText(screen), c.text) << c.name;
    EXPECT_EQ(screen.Row, c.row) << c.name;
    EXPECT_EQ(screen.Column, c.column) << c.name;
  }
}

TEST(ScreenBuffer, ScrollsAndLosesTheTopLine) {
  ScreenBuffer screen;
  ClearScreenBuffer(screen);
  for (int n = 1; n <= 26; ++n) PutScreenText(screen, "line " + std::to_string(n) + "\r\n");
  EXPECT_EQ(screen.Row, 24);
  EXPECT_EQ(ScreenRowText(screen, 0), "line 3");
  EXPECT_EQ(ScreenRowText(screen, 23), "line 26");
  EXPECT_EQ(ScreenRowText(screen, 24), "");
}

TEST(ScreenBuffer, RubOutTakesBackWhatWasTyped) {
  ScreenBuffer screen;
  ClearScreenBuffer(screen);
  PutScreenText(screen, "name : ab");
  RubOutScreenCharacter(screen);
  PutScreenText(screen, "c");
  EXPECT_EQ(ScreenText(screen), "name : ac");
}

}  // namespace
}  // namespace tav
