// The attribute byte and DOS times are the host's own on Windows.
#include <gtest/gtest.h>

#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "platform/file_stamp.h"
#include "testing/scratch_directory.h"

namespace tav {
namespace {

TEST(WindowsAttributes, ReadOnlyIsTheOnlyBitThatIsSet) {
  tavtest::UnitScratch scratch;
  std::string file = scratch / "a.txt";
  tavtest::WriteBytes(file, "a");
  ASSERT_GE(GetDosAttributes(file), 0);
  EXPECT_EQ(GetDosAttributes(file) & kDirectoryAttribute, 0);
  // The hidden bit is asked for too: the call still succeeds, and the next check shows that only
  // read-only took effect.
  ASSERT_TRUE(SetDosAttributes(file, kReadOnlyAttribute | kHiddenAttribute));
  EXPECT_EQ(GetDosAttributes(file) & (kReadOnlyAttribute | kHiddenAttribute), kReadOnlyAttribute);
  ASSERT_TRUE(SetDosAttributes(file, 0));
  EXPECT_EQ(GetDosAttributes(file) & kReadOnlyAttribute, 0);
  EXPECT_EQ(GetDosAttributes(scratch.path) & kDirectoryAttribute, kDirectoryAttribute);
  EXPECT_EQ(GetDosAttributes(scratch / "missing"), -1);
  EXPECT_EQ(LastDosError(), kDosFileNotFound);
}

TEST(WindowsAttributes, TimesInTwoSecondStepsClampedToTheDosRange) {
  tavtest::UnitScratch scratch;
  std::string file = scratch / "t.txt";
  tavtest::WriteBytes(file, "t");
  // 40 is an even second, so the packed form holds it exactly.
  std::uint32_t packed = PackDosTime(1999, 12, 31, 23, 58, 40);
  std::int64_t when = HostTimeFromDos(packed);
  ASSERT_TRUE(SetHostModificationTime(file, when + 1));  // an odd second is cut to the step
  EXPECT_EQ(GetDosFileTime(file), packed);
  EXPECT_EQ(HostModificationTime(file), when + 1);
  // Host second 0 lies in 1970, before the first DOS year, and is raised to the start of 1980.
  EXPECT_EQ(DosTimeFromHost(0), PackDosTime(1980, 1, 1, 0, 0, 0));

  // Setting a stamp needs a handle with write access.
  HostFile open = OpenHostFile(file, FileAccess::ReadWrite);
  ASSERT_NE(open, kNoHostFile);
  std::uint32_t other = PackDosTime(2020, 2, 29, 12, 0, 0);
  DosFileStamp stamp = StampOfPacked(other);
  ASSERT_TRUE(SetHostFileStamp(open, stamp));
  DosFileStamp read;
  ASSERT_TRUE(ReadHostFileStamp(open, read));
  EXPECT_EQ(read.date, stamp.date);
  EXPECT_EQ(read.time, stamp.time);
  ASSERT_TRUE(SetHostFileAttributeByte(open, kReadOnlyAttribute));
  EXPECT_EQ(HostFileAttributeByte(open) & kReadOnlyAttribute, kReadOnlyAttribute);
  // Read-only does not take rights from a handle that is already open, so the same handle can
  // clear the bit again.
  ASSERT_TRUE(SetHostFileAttributeByte(open, 0));
  CloseHostFile(open);
  // Read by path after the close, this shows that neither the attribute changes nor closing the
  // handle replaced the stamp set above.
  EXPECT_EQ(GetDosFileTime(file), other);
  EXPECT_GT(FreeDiskSpace(scratch.path), 0);
}

}  // namespace
}  // namespace tav
