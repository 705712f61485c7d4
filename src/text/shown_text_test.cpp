#include "text/shown_text.h"

#include <gtest/gtest.h>

#include "text/json_text.h"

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

// Each byte on its own, as the rules above say: what the runs of plain
// bytes, taken eight at a time, must come to.
std::string ShownByteByByte(std::string_view text, bool utf8) {
  std::string shown;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      shown += '?';
      ++i;
      continue;
    }
    std::size_t length = utf8 && c >= 0x80 ? Utf8SequenceLength(text, i) : 1;
    bool control = utf8 && c >= 0x80 &&
                   (length == 2 ? c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F
                                : length == 0 && c <= 0x9F);
    if (length == 0) length = 1;
    shown += control ? std::string("?") : std::string(text.substr(i, length));
    i += length;
  }
  return shown;
}

TEST(ShownText, EveryPlaceInALongTextAsByteByByte) {
  const std::string others[] = {"\x01", "\x1f", "\x7f", "\x80", "\x9b", "\xc2\x9b", "\xc3\xa9", "\xe2\x82\xac",
                                "\xe2\x82", "\xff", " ", "~"};
  for (const std::string& other : others)
    for (std::size_t at = 0; at <= 24; ++at)
      for (bool utf8 : {false, true}) {
        std::string text = std::string(at, 'a') + other + std::string(24 - at, 'z') + other + "!";
        EXPECT_EQ(ShownText(text, utf8), ShownByteByByte(text, utf8)) << at << " " << utf8;
        std::string appended = "kept ";
        AppendShownText(appended, text, utf8);
        EXPECT_EQ(appended, "kept " + ShownByteByByte(text, utf8));
      }
}

}  // namespace
}  // namespace tav
