// DOS stamps: the packed form, its range, and the host's file times.
#include "platform/file_stamp.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tav {
namespace {

// Checks packing against values worked out by hand, including both ends of the range, and then one
// round trip.
TEST(FileStamp, PackedForm) {
  struct Case {
    DosCalendarTime time;
    std::uint16_t date, packedTime;
  };
  const Case cases[] = {
      {{1980, 1, 1, 0, 0, 0}, 0x0021, 0x0000},
      {{2001, 2, 3, 4, 5, 6}, static_cast<std::uint16_t>((21 << 9) | (2 << 5) | 3),
       static_cast<std::uint16_t>((4 << 11) | (5 << 5) | 3)},
      {{2107, 12, 31, 23, 59, 58}, 0xFF9F, 0xBF7D},
      {{2001, 2, 3, 4, 5, 7}, static_cast<std::uint16_t>((21 << 9) | (2 << 5) | 3),
       static_cast<std::uint16_t>((4 << 11) | (5 << 5) | 3)},  // odd seconds go down
      {{1970, 6, 1, 12, 0, 0}, 0x0021, 0x0000},                 // before 1980: its first moment
      {{2150, 6, 1, 12, 0, 0}, 0xFF9F, 0xBF7D},                 // after 2107: its last
  };
  // For 2001-02-03 the date is 21 << 9 | 2 << 5 | 3 = 0x2A43. The time 04:05:06 is 4 << 11 | 5 <<
  // 5 | 3 = 0x20A3, and 04:05:07 gives the same.
  for (const Case& c : cases) {
    DosFileStamp stamp = PackDosStamp(c.time);
    EXPECT_EQ(stamp.date, c.date) << c.time.year;
    EXPECT_EQ(stamp.time, c.packedTime) << c.time.year;
  }
  // 6 seconds are stored as 3 and doubled again, so an even value returns unchanged.
  DosCalendarTime back = UnpackDosStamp(PackDosStamp({2001, 2, 3, 4, 5, 6}));
  EXPECT_EQ(back.year, 2001);
  EXPECT_EQ(back.month, 2);
  EXPECT_EQ(back.day, 3);
  EXPECT_EQ(back.hours, 4);
  EXPECT_EQ(back.minutes, 5);
  EXPECT_EQ(back.seconds, 6);
}

TEST(FileStamp, OpenFileTimeAndWriteBits) {
  char path[] = "/tmp/file_stamp_test.XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // Inside the range and with even seconds, so the stamp read back must be equal in both halves.
  DosFileStamp stamp = PackDosStamp({1999, 12, 31, 23, 58, 40});
  ASSERT_TRUE(SetHostFileStamp(fd, stamp));
  DosFileStamp read;
  ASSERT_TRUE(ReadHostFileStamp(fd, read));
  EXPECT_EQ(read.date, stamp.date);
  EXPECT_EQ(read.time, stamp.time);

  // A new file from mkstemp is writable by its owner, so only the archive bit is expected.
  EXPECT_EQ(HostFileAttributeByte(fd), kDosArchive);
  ASSERT_TRUE(SetHostFileAttributeByte(fd, kDosReadOnly | kDosArchive));
  struct stat st;
  fstat(fd, &st);
  // The mode is read with fstat as well, so the check does not rest on the attribute functions
  // alone.
  EXPECT_EQ(st.st_mode & 0222, 0u);
  EXPECT_EQ(HostFileAttributeByte(fd), kDosReadOnly | kDosArchive);
  // Leaving out kDosReadOnly gives the write permission back.
  ASSERT_TRUE(SetHostFileAttributeByte(fd, kDosArchive | kDosHidden | kDosSystem));
  fstat(fd, &st);
  EXPECT_EQ(st.st_mode & 0222, static_cast<unsigned>(S_IWUSR));  // the owner only, as DOS knew one user
  close(fd);
  unlink(path);
}

}  // namespace
}  // namespace tav
