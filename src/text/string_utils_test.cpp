#include "text/string_utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>


namespace tav {
namespace {

std::string S(const Text& t) { return t.Str(); }

TEST(CountedStringTest, AssignmentCutsAtTheMaximum) {
  CountedString<3> s = "abcdef";
  EXPECT_EQ(S(Text(s)), "abc");
  CountedString<5> t;
  t = Text("123") + "4567";
  // The sum has seven characters; the cut to five comes with the assignment to t.
  EXPECT_EQ(t.View(), "12345");
  t += "x";
  EXPECT_EQ(t.View(), "12345");
  Text self = "hello";
  // The new value is built from self before self is overwritten.
  self = CountedString<3>(self);
  EXPECT_EQ(S(self), "hel");
}

TEST(CountedStringTest, ConcatenationStopsAt255) {
  Text a(std::string(200, 'a'));
  Text b = a + a;
  EXPECT_EQ(b.Length(), 255);
}

TEST(CharSetTest, BlankSetHoldsNulSpaceAndFF) {
  // An int counter, since an unsigned char would wrap at 255 and the loop would not end.
  for (int c = 0; c < 256; ++c) {
    bool expected = c == 0 || c == ' ' || c == 0xFF;
    EXPECT_EQ(BlankSet.Contains(static_cast<unsigned char>(c)), expected) << c;
  }
}

TEST(StringUtilsTest, UpperTextFoldsAsciiOnly) {
  EXPECT_EQ(S(UpperText("a-z{}")), "A-Z{}");
  // Bytes from 0x80 up stay as they are; only the "q" changes.
  EXPECT_EQ(S(UpperText("\x84\xE4q")), "\x84\xE4Q");
}

TEST(StringUtilsTest, Trimming) {
  EXPECT_EQ(S(TrimText(Text(std::string_view(" \0x  ", 5)), BlankSet)), "x");
  // Every character is in the set, so trimming from the left already empties the text.
  EXPECT_EQ(S(TrimText(Text(std::string_view(" \0\xFF ", 4)), BlankSet)), "");
  EXPECT_EQ(S(TrimLeft("  a ", BlankSet)), "a ");
  EXPECT_EQ(S(TrimRight("  a ", BlankSet)), "  a");
  EXPECT_EQ(S(DeleteChars("a-b-c--", CharSet{'-'})), "abc");
}

TEST(StringUtilsTest, CountWordsAndWordAt) {
  struct Case {
    const char* text;
    int count;
    const char* normalized;
  } cases[] = {
      {"a  b   c", 3, "a b c"}, {"", 0, ""}, {" a", 2, " a"}, {"a ", 2, "a "}, {"a\tb", 1, "a\tb"},
  };
  for (const Case& c : cases) {
    Text normalized;
    EXPECT_EQ(CountWords(c.text, normalized), c.count) << c.text;
    EXPECT_EQ(S(normalized), c.normalized) << c.text;
  }
  EXPECT_EQ(S(WordAt("ab cd ef", 2)), "cd");
  EXPECT_EQ(S(WordAt("ab cd ef", 3)), "ef");
  EXPECT_EQ(S(WordAt("ab cd ef", 4)), "");
  EXPECT_EQ(S(WordAt("ab  cd", 2)), "cd");
  // The leading space makes word 1 the empty field before it; "a" is word 2.
  EXPECT_EQ(S(WordAt(" a", 1)), "");
}

TEST(StringUtilsTest, TextToLong) {
  struct Case {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {" 42 ", 42},          {"$1F", 31},         {"$1f", 31},         {"-7", -7},
      {"+8", 8},             {"12x", 0},          {"", 0},             {"-", 0},
      {"$", 0},              {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
      {"2147483648", 0},     {"99999999999", 0},  {"1 2", 0},          {"-$10", -16},
  };
  // The rows for 2147483648 show the uneven range: with a minus sign it is the smallest value,
  // without one it is out of range and gives 0.
  for (const Case& c : cases) EXPECT_EQ(TextToLong(c.text), c.value) << c.text;
}

TEST(StringUtilsTest, TextToReal) {
  EXPECT_DOUBLE_EQ(TextToReal(" 1.5 "), 1.5);
  EXPECT_DOUBLE_EQ(TextToReal("-2e3"), -2000.0);
  // Digits must come before the point.
  EXPECT_DOUBLE_EQ(TextToReal(".5"), 0.0);
  EXPECT_DOUBLE_EQ(TextToReal("-.5"), 0.0);
  EXPECT_DOUBLE_EQ(TextToReal("0.5"), 0.5);
  EXPECT_DOUBLE_EQ(TextToReal(""), 0.0);
  EXPECT_DOUBLE_EQ(TextToReal("1.2.3"), 0.0);
  EXPECT_DOUBLE_EQ(TextToReal("inf"), 0.0);
  // strtod alone would read this as 16.
  EXPECT_DOUBLE_EQ(TextToReal("0x10"), 0.0);
  EXPECT_DOUBLE_EQ(TextToReal("1e"), 0.0);
}

TEST(StringUtilsTest, NumbersToText) {
  EXPECT_EQ(S(LongToText(5, 3)), "  5");
  // The width is a minimum, so no digit is lost.
  EXPECT_EQ(S(LongToText(123, 2)), "123");
  EXPECT_EQ(S(LongToText(-42, 0)), "-42");
  EXPECT_EQ(S(LongToHex(255)), "FF");
  EXPECT_EQ(S(LongToHex(0)), "");
  EXPECT_EQ(S(LongToHex(-1)), "");
  EXPECT_EQ(S(LongToBase32(1)), "B");
  // The alphabet begins "AB0", so the digit of value 2 is written "0".
  EXPECT_EQ(S(LongToBase32(2)), "0");
  EXPECT_EQ(S(LongToBase32(31)), "Z");
  // 32 is 1 * 32 + 0, so "B" is followed by "A".
  EXPECT_EQ(S(LongToBase32(32)), "BA");
  EXPECT_EQ(S(LongToBase32(0)), "");
  EXPECT_EQ(S(LongToBase32(-5)), "");
  // 1.25 is exact in binary and so a true tie, which goes to the even digit 2.
  EXPECT_EQ(S(RealToText(1.25, 6, 1)), "   1.2");
  EXPECT_EQ(S(RealToText(3.5, 0, 2)), "3.50");
}

// Whole numbers are written without printf: they must come out as printf
// writes them, signs, padding and zeros included.
TEST(StringUtilsTest, RealToTextOfWholeNumbersAsPrintf) {
  const double values[] = {0.0, -0.0, 1.0, -1.0, 2.0, 9.0, 10.0, 255.0, 65536.0, -123456.0, 4294967296.0,
                           999999999999999.0, 1e15, -1e16, 1e300, 0.5, -0.5, 2.5, 1e-7};
  const int widths[] = {0, 1, 3, 8, 255};
  const int decimals[] = {0, 1, 2, 5, 255};
  for (double value : values)
    for (int width : widths)
      for (int places : decimals) {
        char expected[400];
        std::snprintf(expected, sizeof expected, "%*.*f", width, places, value);
        EXPECT_EQ(RealToText(value, static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(places)),
                  Text(std::string_view(expected)))
            << value << " " << width << " " << places;
      }
}

TEST(StringUtilsTest, CharCodesToText) {
  EXPECT_EQ(S(CharCodesToText("#13#10")), "\r\n");
  EXPECT_EQ(S(CharCodesToText("#65#66")), "AB");
  // 300 & 0xFF is 44, or 0x2C.
  EXPECT_EQ(S(CharCodesToText("#300")), "\x2C");
  EXPECT_EQ(S(CharCodesToText("#27")), "\x1B");
  EXPECT_EQ(CharCodesToText("#"), Text(std::string_view("\0", 1)));
  EXPECT_EQ(CharCodesToText(""), Text(std::string_view("\0", 1)));
  EXPECT_EQ(S(CharCodesToText("x#6y5")), "A");  // other characters deleted first
  // The field "1:" is not a number and gives code 0; 66 is "B".
  EXPECT_EQ(CharCodesToText("#1:#66"), Text(std::string_view("\0B", 2)));
}

TEST(StringUtilsTest, PaddingAndTranslation) {
  EXPECT_EQ(S(PadRight("abc", 5)), "abc  ");
  EXPECT_EQ(S(PadRight("abcdef", 4)), "abcd");
  EXPECT_EQ(S(PadLeft("abc", 5)), "  abc");
  EXPECT_EQ(S(PadLeft("abcdef", 4)), "abcd");
  EXPECT_EQ(S(TranslateChars("a,b,c", ",", " ")), "a b c");
  EXPECT_EQ(S(TranslateChars("abc", "abc", "x")), "xbc");  // short to-list: rest kept
  EXPECT_EQ(S(RepeatChar(3, '*')), "***");
  EXPECT_EQ(S(Spaces(0)), "");
}

}  // namespace
}  // namespace tav
