// NUL and CON on Windows: the host's own devices, never deleted or renamed.
#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "testing/scratch_directory.h"

namespace tav {
namespace {

// Covers upper case, lower case with a colon, and the console. Renaming is tried with the device
// on each side.
TEST(WindowsDeviceNames, AreNeverDeletedOrRenamed) {
  tavtest::UnitScratch scratch;
  tavtest::WriteBytes(scratch / "a.txt", "a");
  for (const char* device : {"NUL", "nul:", "CON"}) {
    EXPECT_FALSE(DeleteHostFile(device)) << device;
    EXPECT_EQ(LastDosError(), kDosAccessDenied);
    EXPECT_FALSE(RenameHostFile(device, scratch / "moved")) << device;
    EXPECT_FALSE(RenameHostFile(scratch / "a.txt", device)) << device;
    EXPECT_FALSE(HostFileExists(device)) << device;
  }
  // A device may still be opened and written to: the byte is accepted and goes nowhere.
  HostFile null = OpenHostFile("nul", FileAccess::Write);
  ASSERT_NE(null, kNoHostFile);
  EXPECT_EQ(WriteHostFile(null, "x", 1), 1);
  CloseHostFile(null);
  // The refused renames must leave the source in place and create no target.
  EXPECT_EQ(tavtest::ReadBytes(scratch / "a.txt"), "a");
  EXPECT_FALSE(tavtest::Exists(scratch / "moved"));
}

}  // namespace
}  // namespace tav
