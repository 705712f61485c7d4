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
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_TRUE(tavtest::Exists(scratch / "a.txt"));
  EXPECT_FALSE(tavtest::Exists(scratch / "moved"));
}

}  // namespace
}  // namespace tav
