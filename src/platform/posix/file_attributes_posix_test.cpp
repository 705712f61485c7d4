/*
 * Checks how host modes, names and times appear as DOS attributes and packed times, and how
 * changes go back to the host. The file tests work on files made in a scratch directory and
 * compare the results with stat or with fixed numbers. Packed times depend on the local zone, so
 * DosTimeTest sets UTC around its test and restores the former zone afterwards.
 */
#include "platform/file_attributes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdlib>

#include "platform/file_io.h"
#include "testing/scratch_directory.h"

namespace tav {
namespace {

using tavtest::UnitScratch;
using tavtest::WriteBytes;

TEST(DosAttributes, HostMapping) {
  UnitScratch scratch;
  WriteBytes(scratch / "plain", "x");
  WriteBytes(scratch / ".dot", "x");
  WriteBytes(scratch / "locked", "x");
  chmod((scratch / "locked").c_str(), 0444);
  WriteBytes(scratch / "groupwrite", "x");
  // Group write does not count: only a missing owner bit makes a file read-only.
  chmod((scratch / "groupwrite").c_str(), 0464);  // the owner may not write
  tavtest::MakeDirectories(scratch / "sub");
  tavtest::MakeDirectories(scratch / ".hid");
  EXPECT_EQ(GetDosAttributes(scratch / "plain"), 0x20);
  EXPECT_EQ(GetDosAttributes(scratch / ".dot"), 0x22);
  EXPECT_EQ(GetDosAttributes(scratch / "locked"), 0x21);
  EXPECT_EQ(GetDosAttributes(scratch / "groupwrite"), 0x21);
  EXPECT_EQ(GetDosAttributes(scratch / "sub"), 0x10);
  EXPECT_EQ(GetDosAttributes(scratch / ".hid"), 0x12);
  // The file was made as "plain"; the path is resolved without regard to case.
  EXPECT_EQ(GetDosAttributes(scratch / "PLAIN"), 0x20);
  EXPECT_EQ(GetDosAttributes(scratch / "missing"), -1);
  EXPECT_EQ(LastDosError(), kDosFileNotFound);
}

TEST(DosAttributes, SettingChangesOnlyTheWritePermission) {
  UnitScratch scratch;
  std::string file = scratch / "f";
  WriteBytes(file, "x");
  chmod(file.c_str(), 0764);
  // Hidden and system cannot be stored in the mode: the call still succeeds, and the file reads
  // back as 0x21, archive and read-only.
  ASSERT_TRUE(SetDosAttributes(file, kReadOnlyAttribute | kHiddenAttribute | kSystemAttribute));
  struct stat st;
  stat(file.c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0544u);
  EXPECT_EQ(GetDosAttributes(file), 0x21);
  ASSERT_TRUE(SetDosAttributes(file, kArchiveAttribute));
  stat(file.c_str(), &st);
  // The group's write bit, lost on the way from 0764 to 0544, does not come back.
  EXPECT_EQ(st.st_mode & 07777, 0744u);
  EXPECT_FALSE(SetDosAttributes(scratch / "missing", 0));
}

class DosTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer. hadTz keeps an unset TZ apart from
    // an empty one, so that TearDown can restore either.
    savedTz = tz ? tz : "";
    hadTz = tz != nullptr;
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  void TearDown() override {
    if (hadTz) setenv("TZ", savedTz.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  std::string savedTz;
  bool hadTz = false;
};

TEST_F(DosTimeTest, PackingAndClamping) {
  struct Case {
    std::int64_t seconds;  // UTC
    std::uint32_t packed;
  } cases[] = {
      {315532800, 0x00210000},    // 1980-01-01 00:00:00, the first DOS time
      {0, 0x00210000},            // 1970 clamps to it
      {1000000000, 0x2B290DD4},   // 2001-09-09 01:46:40
      {1000000001, 0x2B290DD4},   // two-second resolution
      {951782400, 0x285D0000},    // 2000-02-29 00:00:00
      {4354819199, 0xFF9FBF7D},   // 2107-12-31 23:59:59 -> :58
      {4354819200, 0xFF9FBF7D},   // 2108 clamps to the last DOS time
  };
  // Odd seconds are rounded down: 01:46:41 is stored as 20 half seconds, the same as 01:46:40.
  for (const Case& c : cases) EXPECT_EQ(DosTimeFromHost(c.seconds), c.packed) << c.seconds;
  EXPECT_EQ(HostTimeFromDos(0x2B290DD4), 1000000000);
  EXPECT_EQ(PackDosTime(1980, 1, 1, 0, 0, 0), 0x00210000u);
}

TEST(FreeDiskSpace, SomethingOnTmpNothingOnMissing) {
  EXPECT_GT(FreeDiskSpace("/tmp"), 0);
  EXPECT_EQ(FreeDiskSpace("/no/such/dir"), -1);
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

TEST(HostModificationTime, SetAndRead) {
  tavtest::UnitScratch scratch;
  WriteBytes(scratch / "f", "x");
  // Set through "F" and read through "f": both must reach the same file.
  ASSERT_TRUE(SetHostModificationTime(scratch / "F", 1000000000));
  EXPECT_EQ(HostModificationTime(scratch / "f"), 1000000000);
  EXPECT_EQ(HostModificationTime(scratch / "missing"), -1);
  EXPECT_FALSE(SetHostModificationTime(scratch / "missing", 0));
}

}  // namespace
}  // namespace tav
