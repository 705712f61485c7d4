/*
 * Checks where the configuration directory is placed for given values of HOME and XDG_CONFIG_HOME,
 * and that making it creates the missing parents with mode 0700. Both variables belong to the
 * whole process, so the fixture restores them after each test.
 */
#include "platform/user_directories.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "platform/environment.h"
#include "testing/kept_environment.h"
#include "testing/scratch_directory.h"

namespace tav {
namespace {

// Keeps HOME and XDG_CONFIG_HOME as they were around each test.
class UserDirectoriesTest : public ::testing::Test {
 protected:
  // Null unsets the variable, so a table row can tell unset from empty.
  static void Set(const char* name, const char* value) {
    if (value) SetEnvironmentValue(name, value);
    else UnsetEnvironmentValue(name);
  }
  tavtest::KeptEnvironment kept{"HOME", "XDG_CONFIG_HOME"};
};

TEST_F(UserDirectoriesTest, ConfigurationDirectoryFromTheEnvironment) {
  // An empty directory means that neither variable gave an absolute base.
  struct Case {
    const char* home;
    const char* xdg;
    const char* directory;
  } cases[] = {
      {"/home/u", "/cfg", "/cfg/tav/"},
      {"/home/u", "/cfg/", "/cfg/tav/"},
      {"/home/u", nullptr, "/home/u/.config/tav/"},
      {"/home/u/", "", "/home/u/.config/tav/"},
      {"/home/u", "relative/cfg", "/home/u/.config/tav/"},  // not absolute: passed over
      {nullptr, nullptr, ""},
      {"relative", nullptr, ""},
      {"", "/cfg", "/cfg/tav/"},
  };
  for (const Case& c : cases) {
    Set("HOME", c.home);
    Set("XDG_CONFIG_HOME", c.xdg);
    EXPECT_EQ(UserConfigurationDirectory(), c.directory)
        << (c.home ? c.home : "(unset)") << " " << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST_F(UserDirectoriesTest, MadeWithItsParentsForTheUserOnly) {
  tavtest::UnitScratch scratch;
  // Neither a nor b exists yet, so three levels have to be made: a, a/b and a/b/tav.
  std::string base = scratch / "a/b";
  SetEnvironmentValue("XDG_CONFIG_HOME", base);
  ASSERT_TRUE(MakeUserConfigurationDirectory());
  struct stat st;
  ASSERT_EQ(stat((base + "/tav").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(MakeUserConfigurationDirectory());  // already there
  EXPECT_TRUE(HostDirectoryWritable(base + "/tav/"));
  // With both unset the directory has no name, and making it fails before any mkdir.
  UnsetEnvironmentValue("XDG_CONFIG_HOME");
  UnsetEnvironmentValue("HOME");
  EXPECT_FALSE(MakeUserConfigurationDirectory());
}

}  // namespace
}  // namespace tav
