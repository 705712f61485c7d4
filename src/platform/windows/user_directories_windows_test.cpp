// The user's configuration directory on Windows: %APPDATA%\tav.
#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "platform/user_directories.h"
#include "testing/kept_environment.h"
#include "testing/scratch_directory.h"

namespace tav {
namespace {

TEST(WindowsUserDirectories, ConfigurationDirectoryInAppData) {
  tavtest::KeptEnvironment kept{"APPDATA"};
  tavtest::UnitScratch scratch;
  SetEnvironmentValue("APPDATA", scratch / "Roaming");
  EXPECT_EQ(UserConfigurationDirectory(), scratch / "Roaming\\tav\\");
  // The test has made neither Roaming nor tav, so this call must create both levels.
  ASSERT_TRUE(MakeUserConfigurationDirectory());
  EXPECT_TRUE(HostDirectoryExists(scratch / "Roaming\\tav"));
  EXPECT_TRUE(HostDirectoryWritable(scratch.path));
  // GetTempFileNameW fails in a directory that does not exist, and the probe creates nothing.
  EXPECT_FALSE(HostDirectoryWritable(scratch / "missing\\"));
  SetEnvironmentValue("APPDATA", "relative\\dir");  // names no place of its own
  // A relative base is refused before anything is appended, so the result is wholly empty.
  EXPECT_EQ(UserConfigurationDirectory(), "");
}

}  // namespace
}  // namespace tav
