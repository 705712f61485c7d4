#include "text/json_text.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(JsonTextTest, StringsAreEscapedAndAlwaysValid) {
  struct Case {
    std::string text;
    std::string json;
  } cases[] = {
      {"plain.zip", "\"plain.zip\""},
      {"q\"uote\\back", "\"q\\\"uote\\\\back\""},
      {"50% off  two", "\"50% off  two\""},
      {"tab\tcr\r\x01\x7f", "\"tab\\u0009cr\\u000d\\u0001\\u007f\""},
      {"ok\xc3\xa9", "\"ok\xc3\xa9\""},                    // UTF-8 stays as it is
      {"lat\xe9in", "\"lat\\ufffdin\""},                  // a stray byte
      {"\xc0\xaf", "\"\\ufffd\\ufffd\""},                 // an overlong "/"
      {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},      // a surrogate
      {"cut\xe2\x82", "\"cut\\ufffd\\ufffd\""},           // a sequence cut short
      {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},       // beyond the BMP
  };
  for (const Case& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.text;
}

TEST(JsonTextTest, ByteStringsKeepEveryByte) {
  EXPECT_EQ(JsonByteString("a\xe9\"\\\xff\x01"), "\"a\\u00e9\\\"\\\\\\u00ff\\u0001\"");
  EXPECT_TRUE(IsValidUtf8("ok\xc3\xa9"));
  for (const char* bad : {"\xe9", "\xc3", "\xc0\x80", "\xf5\x80\x80\x80", "\xed\xbf\xbf"})
    EXPECT_FALSE(IsValidUtf8(bad)) << bad;
}

TEST(JsonTextTest, DosCharacters) {
  // The CP437 letters, box lines and signs of descriptions.
  EXPECT_EQ(DosTextToUtf8("abc"), "abc");
  EXPECT_EQ(DosTextToUtf8("\x81\x9c\xc4\xe1\xfb\xff"), "\xc3\xbc\xc2\xa3\xe2\x94\x80\xc3\x9f\xe2\x88\x9a\xc2\xa0");
}

}  // namespace
}  // namespace tav
