#include "text/shown_text.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(ShownText, ControlBytesBecomeQuestionMarks) {
  struct Case {
    std::string text;
    bool utf8;
    std::string shown;
  } cases[] = {
      {"plain name.zip", true, "plain name.zip"},
      {"\x1b]0;owned\x07", false, "?]0;owned?"},
      {"\x1b[2J\r:-) ok\n", true, "?[2J?:-) ok?"},
      {std::string("a\0b\x7f", 4), false, "a?b?"},
      // C1 as UTF-8 (CSI U+009B) only where the terminal reads UTF-8; other
      // characters of two bytes stay.
      {"x\xc2\x9b" "31m", true, "x?31m"},
      {"x\xc2\x9b" "31m", false, "x\xc2\x9b" "31m"},
      {"caf\xc3\xa9 \xc2\xa0", true, "caf\xc3\xa9 \xc2\xa0"},
      {"end\xc2", true, "end\xc2"},
      // A stray byte of the C1 range on a UTF-8 terminal; in the DOS
      // character set it is a letter.
      {"a\x9b" "2J", true, "a?2J"},
      {"a\x9b" "2J", false, "a\x9b" "2J"},
      {"\xe2\x82\xac \xe2\x82", true, "\xe2\x82\xac \xe2?"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownText(c.text, c.utf8), c.shown) << c.text;
}

}  // namespace
}  // namespace tav
