#include "store/string_store.h"

#include <gtest/gtest.h>

#include "platform/swap_arena.h"
#include "store/byte_scrambler.h"
#include "testing/in_directory.h"

namespace tav {
namespace {

using tavtest::ReadBytes;
using tavtest::UnitScratch;

const char kTavHeader[] = "\x08\x08\x08(MSG 1.60) TAV 1.70\x1A";

struct StringStoreTest : ::testing::Test {
  UnitScratch dir;
  void TearDown() override {
    for (int h = 1; h <= kStringStoreSlots; ++h) {
      int handle = h;
      if (StringStoreTable[h - 1].Created) SaveStringStore(handle, kStoreKey, kStoreStep);
      else FreeStringStore(handle);
    }
  }
  Text Name(const char* n) { return Text(dir / n); }
};

TEST_F(StringStoreTest, EmptyStoreIsTheHeaderAlone) {
  int h = CreateStringStore(Name("TAV.ECS"), " TAV 1.70");
  ASSERT_EQ(h, 1);
  SaveStringStore(h, kStoreKey, kStoreStep);
  EXPECT_EQ(h, -1);
  std::string bytes = ReadBytes(dir / "TAV.ECS");
  EXPECT_EQ(bytes, std::string("\x01\x00\x17", 3) + kTavHeader);
  EXPECT_EQ(bytes.size(), 26u);
}

TEST_F(StringStoreTest, CreatedStoreGivesItsArenaRoomBack) {
  // Compiling again and again (a long-lived caller) must not use the arena up.
  std::size_t before = ArenaImageSize();
  for (int round = 0; round < 3; ++round) {
    int h = CreateStringStore(Name("A.ECS"), " TAV 1.70");
    for (int i = 0; i < 3000; ++i) AddString(h, Text(std::to_string(i)), false);
    SaveStringStore(h, kStoreKey, kStoreStep);
    EXPECT_EQ(ArenaImageSize(), before) << round;
  }
}

TEST_F(StringStoreTest, LoadedStoreGivesItsArenaRoomBack) {
  // Loading again and again (a long-lived caller, a hostile file that
  // claims 32767 strings of 255 bytes beyond its end, one that is refused)
  // must not use the arena up: what a load took, its release gives back.
  int h = CreateStringStore(Name("L.ECS"), " TAV 1.70");
  for (int i = 0; i < 3000; ++i) AddString(h, Text(std::to_string(i)), false);
  SaveStringStore(h, kStoreKey, kStoreStep);
  tavtest::WriteBytes(dir / "CLAIM.ECS", std::string("\xFF\x7F\x05(MSG)\xFF", 9));
  tavtest::WriteBytes(dir / "BAD.ECS", std::string("\x01\x00\x05(MSX)", 8));
  std::size_t before = ArenaImageSize();
  for (const char* name : {"L.ECS", "CLAIM.ECS", "BAD.ECS", "L.ECS"}) {
    int loaded = OpenStringStore(Name(name), kStoreKey, kStoreStep);
    if (loaded > 0) {
      EXPECT_GT(ArenaImageSize(), before) << name;
    }
    FreeStringStore(loaded);
    EXPECT_EQ(ArenaImageSize(), before) << name;
  }
}

TEST_F(StringStoreTest, LayoutWithScrambledTexts) {
  int h = CreateStringStore(Name("S.ECS"), " TAV 1.70");
  EXPECT_EQ(AddString(h, "TAV", false), 1);
  EXPECT_EQ(AddString(h, "", false), 2);
  EXPECT_EQ(AddString(h, "*", false), 3);
  SaveStringStore(h, 10, 3);
  std::string bytes = ReadBytes(dir / "S.ECS");
  // Key 10, step 3 runs 7, 4, 1 over "TAV" and goes on with 254 for "*":
  // each byte minus the key, the empty string in between moves nothing.
  std::string expected = std::string("\x04\x00\x17", 3) + kTavHeader;
  expected += std::string("\x03", 1) + char('T' - 7) + char('A' - 4) + char('V' - 1);
  expected += std::string("\x00", 1);
  expected += std::string("\x01", 1) + char(static_cast<unsigned char>('*' - 254));
  EXPECT_EQ(bytes, expected);

  h = OpenStringStore(Name("S.ECS"), 10, 3);
  ASSERT_GT(h, 0);
  EXPECT_EQ(GetString(h, 0), kTavHeader);
  EXPECT_EQ(GetString(h, 1), "TAV");
  EXPECT_EQ(GetString(h, 2), "");
  EXPECT_EQ(GetString(h, 3), "*");
  // A loaded store finds its own strings for a unique add.
  EXPECT_EQ(AddString(h, "*", true), 3);
  EXPECT_EQ(AddString(h, "TAV", true), 1);
  EXPECT_EQ(AddString(h, "new", true), 4);
  EXPECT_EQ(AddString(h, "new", true), 4);
  FreeStringStore(h);
  EXPECT_EQ(h, -1);
}

TEST_F(StringStoreTest, UniqueAdds) {
  int h = CreateStringStore(Name("U.ECS"), " TAV 1.70");
  std::int16_t a = AddString(h, "zip", true);
  EXPECT_EQ(AddString(h, "zip", true), a);
  EXPECT_NE(AddString(h, "ZIP", true), a);  // case counts
  EXPECT_NE(AddString(h, "zip", false), a);
  EXPECT_GT(AddString(h, kTavHeader, true), 0);  // the header is never found
  EXPECT_EQ(AddString(5, "x", false), -1);
  EXPECT_EQ(AddString(0, "x", false), -1);
}

TEST_F(StringStoreTest, ErrorTexts) {
  int h = CreateStringStore(Name("E.ECS"), " TAV 1.70");
  AddString(h, "one", false);
  SaveStringStore(h, kStoreKey, kStoreStep);
  h = OpenStringStore(Name("E.ECS"), kStoreKey, kStoreStep);
  EXPECT_EQ(GetString(h, 2), " * MSG 2 ERROR *");
  EXPECT_EQ(GetString(h, 7), " * MSG 7 ERROR *");
  EXPECT_EQ(GetString(h, -1), " * MSG -1 ERROR *");
  EXPECT_EQ(GetString(0, 1), "");
  EXPECT_EQ(GetString(5, 1), "");
  EXPECT_EQ(GetString(h == 1 ? 2 : 1, 1), "");  // a free slot
  // Without a copy: the string itself, and nothing where GetString makes a text.
  ASSERT_TRUE(StoredString(h, 1).has_value());
  EXPECT_EQ(*StoredString(h, 1), "one");
  for (int bad : {2, -1}) EXPECT_FALSE(StoredString(h, static_cast<std::int16_t>(bad)).has_value()) << bad;
  EXPECT_FALSE(StoredString(0, 1).has_value());
}

TEST_F(StringStoreTest, OtherKeyPairGivesOtherBytes) {
  int h = CreateStringStore(Name("K.ECS"), " TAV 1.70");
  AddString(h, "TAV", false);
  AddString(h, "archive", false);
  SaveStringStore(h, kStoreKey, kStoreStep);
  h = OpenStringStore(Name("K.ECS"), static_cast<std::uint8_t>(kStoreKey + 1), kStoreStep);
  EXPECT_EQ(GetString(h, 0), kTavHeader);
  EXPECT_EQ(GetString(h, 1).Length(), 3);
  EXPECT_NE(GetString(h, 1), "TAV");
  EXPECT_EQ(GetString(h, 2).Length(), 7);
  EXPECT_NE(GetString(h, 2), "archive");
}

TEST_F(StringStoreTest, RefusedFilesAndFullTable) {
  EXPECT_EQ(OpenStringStore(Name("NONE.ECS"), kStoreKey, kStoreStep), -1);
  tavtest::WriteBytes(dir / "BAD.ECS", std::string("\x01\x00\x05(MSX)", 8));
  EXPECT_EQ(OpenStringStore(Name("BAD.ECS"), kStoreKey, kStoreStep), -1);

  // A name without a dot gets ".MSG" when opened.
  int h = CreateStringStore(Name("PLAIN.MSG"), " T");
  SaveStringStore(h, kStoreKey, kStoreStep);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(OpenStringStore(Name("PLAIN"), kStoreKey, kStoreStep), i);
  EXPECT_EQ(OpenStringStore(Name("PLAIN"), kStoreKey, kStoreStep), -1);
  EXPECT_EQ(CreateStringStore(Name("MORE.ECS"), " T"), -1);
}

TEST_F(StringStoreTest, TruncatedStoreStillLoads) {
  // Three strings claimed, one and a half present.
  tavtest::WriteBytes(dir / "T.ECS", std::string("\x03\x00\x05(MSG)\x04\x41", 10));
  int h = OpenStringStore(Name("T.ECS"), 0, 0);
  ASSERT_GT(h, 0);
  EXPECT_EQ(GetString(h, 1).Length(), 4);
  EXPECT_EQ(GetString(h, 1).At(1), 'A');
  EXPECT_EQ(GetString(h, 2), "");
}

TEST_F(StringStoreTest, CreatedStoreHasRoomFor16000Strings) {
  int h = CreateStringStore(Name("F.ECS"), " TAV 1.70");
  for (int i = 1; i < kStringStoreRoom; ++i) ASSERT_EQ(AddString(h, "s", false), i);
  // The 16001st string finds no room: -1, and nothing changes; a text that
  // is already there is still found.
  EXPECT_EQ(AddString(h, "new", false), -1);
  EXPECT_EQ(AddString(h, "new", true), -1);
  EXPECT_EQ(AddString(h, "s", true), 1);
  SaveStringStore(h, kStoreKey, kStoreStep);
  h = OpenStringStore(Name("F.ECS"), kStoreKey, kStoreStep);
  ASSERT_GT(h, 0);
  EXPECT_EQ(StringStoreTable[h - 1].Count, kStringStoreRoom);
  EXPECT_EQ(GetString(h, kStringStoreRoom - 1), "s");
  EXPECT_EQ(GetString(h, kStringStoreRoom), " * MSG 16000 ERROR *");
}

}  // namespace
}  // namespace tav
