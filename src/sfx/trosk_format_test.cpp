// Member entries, trailer, and the names that may be written or stored.
#include "sfx/trosk_format.h"

#include <gtest/gtest.h>

#include <string>

#include "sfx/dos_name.h"

namespace tav {
namespace {

// The bytes within each number differ, so a swapped order would show: 0x01020304 must be stored as
// 04 03 02 01.
TEST(TroskFormat, EntryBytesAsLaidOut) {
  MemberEntry entry;
  entry.nameLength = 5;
  entry.name = "A.TXT";
  entry.attributes = 0x21;
  entry.size = 0x01020304;
  entry.stamp.time = 0x1234;
  entry.stamp.date = 0x5678;
  std::uint8_t bytes[kMemberEntrySize];
  EncodeMemberEntry(entry, bytes);
  const std::uint8_t expected[kMemberEntrySize] = {5,    'A',  '.',  'T',  'X',  'T',  0,    0,
                                                   0,    0,    0,    0,    0,    0x21, 0x04, 0x03,
                                                   0x02, 0x01, 0x34, 0x12, 0x78, 0x56};
  // Both strings are built from pointer ranges, so the zero bytes after the name are compared as
  // well.
  EXPECT_EQ(std::string(bytes, bytes + kMemberEntrySize), std::string(expected, expected + kMemberEntrySize));
  MemberEntry back = DecodeMemberEntry(bytes);
  EXPECT_EQ(back.nameLength, 5);
  EXPECT_EQ(back.name, "A.TXT");
  EXPECT_EQ(back.attributes, 0x21);
  EXPECT_EQ(back.size, 0x01020304);
  EXPECT_EQ(back.stamp.time, 0x1234);
  EXPECT_EQ(back.stamp.date, 0x5678);
}

// The length byte claims 200 while 12 letters are stored, and the four 0xFF bytes from offset 14
// make the size -1. Decoding reports both as they are and leaves refusing to the callers' checks.
TEST(TroskFormat, DecodeKeepsDamage) {
  std::uint8_t bytes[kMemberEntrySize] = {200, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 0,
                                          0xFF, 0xFF, 0xFF, 0xFF};
  MemberEntry entry = DecodeMemberEntry(bytes);
  EXPECT_EQ(entry.nameLength, 200);
  EXPECT_EQ(entry.name, "ABCDEFGHIJKL");  // never more than the 12 stored bytes
  EXPECT_EQ(entry.size, -1);
  EXPECT_FALSE(IsPlainMemberName(entry));
}

TEST(TroskFormat, Trailer) {
  std::uint8_t bytes[kTrailerSize];
  EncodeTrailer(2978, bytes);
  // 2978 is 0x0BA2, stored low byte first.
  EXPECT_EQ(std::string(bytes, bytes + kTrailerSize), std::string("\xA2\x0B\x01KX", 5));
  EXPECT_EQ(kMaxMembers, 2978);
}

TEST(TroskFormat, PlainMemberNames) {
  struct Case {
    std::string name;
    bool plain;
  };
  // Three dots are an ordinary name here, as only one and two have a meaning as directories. The
  // name with a NUL inside is given its length, because a plain literal would end at the NUL and
  // pass as A.
  const Case cases[] = {
      {"A.TXT", true},        {"README", true},      {"12345678.ABC", true}, {"...", true},
      {"", false},            {".", false},          {"..", false},          {"../X", false},
      {"/ETC/X", false},      {"A/B", false},        {"A\\B", false},        {"..\\X", false},
      {"C:X", false},         {std::string("A\0B", 3), false},                {"A\x1B[2J", false},
  };
  for (const Case& c : cases) {
    MemberEntry entry;
    entry.nameLength = static_cast<std::uint8_t>(c.name.size());
    entry.name = c.name;
    EXPECT_EQ(IsPlainMemberName(entry), c.plain) << entry.name;
  }
  // The twelve letters alone would be accepted; the stored length of 13 is what makes the name
  // refused.
  MemberEntry tooLong;
  tooLong.nameLength = 13;
  tooLong.name = "ABCDEFGHIJKL";
  EXPECT_FALSE(IsPlainMemberName(tooLong));
}

TEST(DosName, EightDotThree) {
  struct Case {
    const char* name;
    bool fits;
  };
  // The first punctuation name splits into 8 and 3 characters, the longest halves allowed. A. has
  // a dot but no extension, and .PROFILE has nothing before its dot. COM and COM10 pass because a
  // port name needs exactly one digit from 1 to 9, and CONSOLE because the whole part before the
  // dot has to match.
  const Case cases[] = {
      {"A", true},          {"a.txt", true},       {"ABCDEFGH.XYZ", true}, {"_$~!#%&'.(){", true},
      {"x-1@^`}.{}~", true},
      {"ABCDEFGHI", false}, {"A.TEXT", false},    {"A.B.C", false},       {"A.", false},
      {".PROFILE", false},  {"", false},          {"A B.TXT", false},     {"A+B", false},
      {"A*", false},        {"A?", false},        {"A;B", false},         {"A[1]", false},
      {"CON", false},       {"con.txt", false},   {"NUL.DAT", false},     {"COM1", false},
      {"LPT9.X", false},    {"CLOCK$", false},    {"COM", true},          {"CONSOLE", true},
      {"COM10", true},
  };
  for (const Case& c : cases) EXPECT_EQ(FitsDosName(c.name), c.fits) << c.name;
}

}  // namespace
}  // namespace tav
