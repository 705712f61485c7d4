/*
 * Runs the host file calls in two tests that work on files under a scratch path. One passes device
 * names to delete and rename, then checks that the files and the device node are still there. The
 * other mixes reads at given offsets with ordinary reads on one open file.
 */
#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testing/scratch_directory.h"

namespace tav {
namespace {

TEST(DeviceNames, AreNeverDeletedOrRenamed) {
  tavtest::UnitScratch scratch;
  tavtest::WriteBytes(scratch / "a.txt", "a");
  for (const char* device : {"NUL", "nul:", "CON"}) {
    EXPECT_FALSE(DeleteHostFile(device)) << device;
    EXPECT_EQ(LastDosError(), kDosAccessDenied);
    EXPECT_FALSE(RenameHostFile(device, scratch / "moved")) << device;
    EXPECT_FALSE(RenameHostFile(scratch / "a.txt", device)) << device;
  }
  struct stat st;
  ASSERT_EQ(stat("/dev/null", &st), 0);
  // A node that was removed, or replaced by a regular file, would fail here.
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_TRUE(tavtest::Exists(scratch / "a.txt"));
  EXPECT_FALSE(tavtest::Exists(scratch / "moved"));
}

// A read at an offset gives what lies there, as far as the file goes, and
// leaves the position of ordinary reads where it was.
TEST(ReadHostFileAt, ReadsAtTheOffsetAndKeepsThePosition) {
  tavtest::UnitScratch scratch;
  tavtest::WriteBytes(scratch / "f.bin", "0123456789");
  HostFile file = OpenHostFile(scratch / "f.bin", FileAccess::Read);
  ASSERT_NE(file, kNoHostFile);
  char first[2];
  ASSERT_EQ(ReadHostFile(file, first, 2), 2);
  struct Case {
    std::int64_t offset;
    long count;
    std::string bytes;
  } cases[] = {{0, 3, "012"}, {7, 3, "789"}, {8, 5, "89"}, {10, 4, ""}, {20, 1, ""}};
  for (const Case& c : cases) {
    std::string got(static_cast<std::size_t>(c.count), '?');
    long n = ReadHostFileAt(file, c.offset, got.data(), c.count);
    // A negative n must not reach substr, where the cast would make it a huge length. Offset 8
    // with count 5 expects only "89", since the file ends at 10.
    EXPECT_EQ(got.substr(0, static_cast<std::size_t>(n < 0 ? 0 : n)), c.bytes) << c.offset;
  }
  char next[2];
  ASSERT_EQ(ReadHostFile(file, next, 2), 2);
  // The first read took "01", so "23" shows the reads in the loop did not count.
  EXPECT_EQ(std::string(next, 2), "23");
  CloseHostFile(file);
}

}  // namespace
}  // namespace tav
