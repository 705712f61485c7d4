// The run's private directory inside the host's temporary directory.
#include <gtest/gtest.h>

#include "platform/environment.h"
#include "platform/environment_block_file.h"
#include "platform/file_io.h"
#include "platform/temp_dir.h"
#include "testing/scratch_directory.h"

namespace tav {
namespace {

// GetTempPath reads TMP, then TEMP.
struct TempIn {
  // Member initialisers run before the constructor body, so both old values are saved before
  // either variable is overwritten; an unset one leaves its optional empty.
  std::optional<std::string> tmp = GetEnvironmentValue("TMP"), temp = GetEnvironmentValue("TEMP");
  explicit TempIn(const std::string& dir) {
    SetEnvironmentValue("TMP", dir);
    SetEnvironmentValue("TEMP", dir);
  }
  ~TempIn() {
    if (tmp) SetEnvironmentValue("TMP", *tmp);
    if (temp) SetEnvironmentValue("TEMP", *temp);
  }
};

TEST(WindowsTempDir, PrivateDirectoryRemovedOnlyWhenEmpty) {
  tavtest::UnitScratch scratch;
  // Declared after scratch and so destroyed before it: TMP and TEMP stop naming the scratch
  // directory before scratch itself is destroyed.
  TempIn in(scratch.path);
  RunTempDir dir = MakeRunTempDir();
  ASSERT_TRUE(dir.Private);
  // rfind with position 0 can match only at the very start, which makes this a prefix test.
  EXPECT_EQ(dir.Path.rfind(scratch.path, 0), 0u) << dir.Path;
  EXPECT_EQ(dir.Path.back(), '\\');
  RunTempDir second = MakeRunTempDir();
  // The first directory still exists, so its name is taken and the second call has to end up with
  // another.
  EXPECT_NE(second.Path, dir.Path);
  RemoveRunTempDir(second);

  tavtest::WriteBytes(dir.Path + "left.txt", "x");
  RemoveRunTempDir(dir);
  // RemoveDirectory fails on the file with an error other than "not found", so Private stays true
  // and the later call tries again.
  EXPECT_TRUE(dir.Private);
  EXPECT_EQ(tavtest::ReadBytes(dir.Path + "left.txt"), "x");
  DeleteHostFile(dir.Path + "left.txt");
  RemoveRunTempDir(dir);
  EXPECT_FALSE(dir.Private);
  EXPECT_FALSE(HostDirectoryExists(dir.Path));
}

TEST(WindowsEnvironmentBlockFile, OnlyPlainFilesOfAValidSize) {
  tavtest::UnitScratch scratch;
  TempIn in(scratch.path);
  std::string path = CreateEnvironmentBlockFile();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.rfind(scratch.path, 0), 0u) << path;
  EnvironmentBlock block;
  EXPECT_FALSE(ReadEnvironmentBlockFile(path, block));  // empty: no valid size yet
  EnvironmentBlock written = *BuildEnvironmentBlock({"RAVARO=ZIP"}, 100);
  ASSERT_TRUE(WriteEnvironmentBlockFile(path, written));
  ASSERT_TRUE(ReadEnvironmentBlockFile(path, block));
  EXPECT_EQ(block, written);
  EXPECT_EQ(EnvironmentBlockEntries(block), (std::vector<std::string>{"RAVARO=ZIP"}));
  RemoveEnvironmentBlockFile(path);
  EXPECT_FALSE(HostFileExists(path));
  EXPECT_FALSE(ReadEnvironmentBlockFile(scratch.path, block));  // a directory
  tavtest::WriteBytes(scratch / "odd", std::string(17, '\0'));
  // A regular file this time, refused for its size of 17 bytes.
  EXPECT_FALSE(ReadEnvironmentBlockFile(scratch / "odd", block));
}

}  // namespace
}  // namespace tav
