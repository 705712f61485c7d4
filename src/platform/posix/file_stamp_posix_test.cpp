// Time and write bits set and read through an open file.
#include "platform/file_stamp.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tav {
namespace {

TEST(FileStamp, OpenFileTimeAndWriteBits) {
  char path[] = "/tmp/file_stamp_test.XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  HostFile file{fd};
  // The date sits in the high 16 bits and the time in the low 16. DOS counts seconds in twos, so
  // the even 40 comes back unchanged.
  std::uint32_t packed = PackDosTime(1999, 12, 31, 23, 58, 40);
  DosFileStamp stamp{static_cast<std::uint16_t>(packed >> 16), static_cast<std::uint16_t>(packed & 0xFFFF)};
  ASSERT_TRUE(SetHostFileStamp(file, stamp));
  DosFileStamp read;
  ASSERT_TRUE(ReadHostFileStamp(file, read));
  EXPECT_EQ(read.date, stamp.date);
  EXPECT_EQ(read.time, stamp.time);
  EXPECT_EQ(GetDosFileTime(path), packed);

  // mkstemp makes the file with mode 0600: its owner may write, so the read-only attribute is
  // absent.
  EXPECT_EQ(HostFileAttributeByte(file), kArchiveAttribute);
  ASSERT_TRUE(SetHostFileAttributeByte(file, kReadOnlyAttribute | kArchiveAttribute));
  struct stat st;
  fstat(fd, &st);
  EXPECT_EQ(st.st_mode & 0222, 0u);
  EXPECT_EQ(HostFileAttributeByte(file), kReadOnlyAttribute | kArchiveAttribute);
  // Leaving out the read-only attribute has to bring a write bit back to a file that has none at
  // this point.
  ASSERT_TRUE(SetHostFileAttributeByte(file, kArchiveAttribute | kHiddenAttribute | kSystemAttribute));
  fstat(fd, &st);
  EXPECT_EQ(st.st_mode & 0222, static_cast<unsigned>(S_IWUSR));  // the owner only
  close(fd);
  unlink(path);
}

}  // namespace
}  // namespace tav
