/*
 * Checks that deleting and renaming refuse device names, whether the device is the source or the
 * target, and that the null device still takes a write afterwards.
 */
#include "platform/file_io.h"

#include <gtest/gtest.h>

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
  // The null device is still there to be written to.
  HostFile null = OpenHostFile("NUL", FileAccess::Write);
  ASSERT_NE(null, kNoHostFile);
  EXPECT_EQ(WriteHostFile(null, "x", 1), 1);
  CloseHostFile(null);
  // The refused renames must leave the source in place and create no target.
  EXPECT_TRUE(tavtest::Exists(scratch / "a.txt"));
  EXPECT_FALSE(tavtest::Exists(scratch / "moved"));
}

}  // namespace
}  // namespace tav
