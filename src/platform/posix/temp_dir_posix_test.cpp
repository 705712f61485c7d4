/*
 * Checks how a run chooses, protects and removes its private directory, then how environment
 * values and environment block files are written. The directory tests steer MakeRunTempDir through
 * TEMP and TMPDIR, which the fixture puts back afterwards. Files a test puts into the directory
 * have to be deleted before RemoveRunTempDir can take it away.
 */
#include "platform/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/environment.h"
#include "platform/environment_block.h"
#include "platform/environment_block_file.h"
#include "platform/file_io.h"
#include "testing/kept_environment.h"
#include "testing/scratch_directory.h"

namespace tav {
namespace {

// Keeps TEMP and TMPDIR as they were around each test.
class TempDirTest : public ::testing::Test {
 protected:
  tavtest::KeptEnvironment kept{"TEMP", "TMPDIR"};
  tavtest::UnitScratch scratch;
};

TEST_F(TempDirTest, PrivateDirectoryInsideTemp) {
  // The blanks around the path are trimmed off before it is used.
  SetEnvironmentValue("TEMP", " " + scratch.path + " ");
  SetEnvironmentValue("TMPDIR", "/nonexistent");
  RunTempDir dir = MakeRunTempDir();
  ASSERT_TRUE(dir.Private);
  EXPECT_EQ(dir.Path.rfind(scratch.path, 0), 0u) << dir.Path;
  EXPECT_EQ(dir.Path.back(), '/');
  struct stat st;
  ASSERT_EQ(stat(dir.Path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // MakeRunTempDir has noted this directory as the private prefix, which is what gives the new
  // file mode 0600.
  HostFile inside = CreateHostFile(dir.Path + "list.$FC");
  CloseHostFile(inside);
  ASSERT_EQ(stat((dir.Path + "list.$FC").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::remove((dir.Path + "list.$FC").c_str());
  // This moves the private prefix to the second directory, so the mode check above has to come
  // first. The first directory is still locked while the sweep for stale ones runs.
  RunTempDir second = MakeRunTempDir();
  EXPECT_NE(second.Path, dir.Path);
  RemoveRunTempDir(second);
  RemoveRunTempDir(dir);
  EXPECT_TRUE(tavtest::NamesIn(scratch.path).empty());
}

// Inside the private directory a name is taken as the run spells it, so
// finding that a file is missing needs no look at the other names there;
// elsewhere a name still matches without regard to case.
TEST_F(TempDirTest, NamesInThePrivateDirectoryAreTakenAsSpelt) {
  SetEnvironmentValue("TEMP", scratch.path);
  RunTempDir dir = MakeRunTempDir();
  ASSERT_TRUE(dir.Private);
  tavtest::WriteBytes(dir.Path + "TAV@TAV@.89", "Y");
  tavtest::WriteBytes(scratch / "outside.txt", "o");
  EXPECT_EQ(ResolveHostPath(dir.Path + "TAV@TAV@.89"), dir.Path + "TAV@TAV@.89");
  // No file has this spelling, and the name comes back unchanged instead of turning into
  // TAV@TAV@.89.
  EXPECT_EQ(ResolveHostPath(dir.Path + "tav@tav@.89"), dir.Path + "tav@tav@.89");
  EXPECT_EQ(ResolveHostPath(scratch / "OUTSIDE.TXT"), scratch / "outside.txt");
  std::remove((dir.Path + "TAV@TAV@.89").c_str());
  RemoveRunTempDir(dir);
}

TEST_F(TempDirTest, MissingTempIsMadeWhenItsParentExists) {
  SetEnvironmentValue("TEMP", scratch / "newtemp");
  RunTempDir dir = MakeRunTempDir();
  EXPECT_EQ(dir.Path.rfind(scratch / "newtemp/", 0), 0u) << dir.Path;
  RemoveRunTempDir(dir);
}

TEST_F(TempDirTest, RelativeTempBecomesAbsolute) {
  std::string before = CurrentHostDirectory();
  ASSERT_TRUE(SetCurrentHostDirectory(scratch.path));
  SetEnvironmentValue("TEMP", "rel");
  RunTempDir dir = MakeRunTempDir();
  // Going back before the check shows that Path no longer depends on the current directory: "rel"
  // was joined to scratch when the directory was made.
  ASSERT_TRUE(SetCurrentHostDirectory(before));
  EXPECT_EQ(dir.Path.rfind(scratch / "rel/tav-", 0), 0u) << dir.Path;
  RemoveRunTempDir(dir);
}

TEST_F(TempDirTest, FallsBackToTmpdirThenTmp) {
  // mkdir makes one level only, so with "no/such" missing this base cannot be made and TMPDIR is
  // tried next.
  SetEnvironmentValue("TEMP", scratch / "no/such/parent");
  SetEnvironmentValue("TMPDIR", scratch.path);
  RunTempDir dir = MakeRunTempDir();
  EXPECT_EQ(dir.Path.rfind(scratch.path, 0), 0u) << dir.Path;
  RemoveRunTempDir(dir);
  UnsetEnvironmentValue("TEMP");
  // Unlike TEMP, a missing TMPDIR is not made even when its parent exists; here the run goes on to
  // /tmp.
  SetEnvironmentValue("TMPDIR", scratch / "no/such/parent");
  RunTempDir tmp = MakeRunTempDir();
  EXPECT_EQ(tmp.Path.rfind("/tmp/tav-", 0), 0u) << tmp.Path;
  RemoveRunTempDir(tmp);
}

TEST_F(TempDirTest, RemovedOnlyWhenEmpty) {
  SetEnvironmentValue("TEMP", scratch.path);
  RunTempDir dir = MakeRunTempDir();
  tavtest::WriteBytes(dir.Path + "kept.txt", "left by a template");
  // This call gives up the lock, but rmdir fails on kept.txt and Private stays true, so the second
  // call below can finish the removal.
  RemoveRunTempDir(dir);
  EXPECT_EQ(tavtest::ReadBytes(dir.Path + "kept.txt"), "left by a template");
  std::remove((dir.Path + "kept.txt").c_str());
  RemoveRunTempDir(dir);
  EXPECT_FALSE(tavtest::Exists(dir.Path));
  RunTempDir current;
  current.Path = scratch.path;  // the current directory fallback is never removed
  RemoveRunTempDir(current);
  EXPECT_TRUE(tavtest::Exists(scratch.path));
}

TEST(Environment, SetGetUnset) {
  EXPECT_TRUE(SetEnvironmentValue("TAV_UNIT_VALUE", "a b=c"));
  EXPECT_EQ(GetEnvironmentValue("TAV_UNIT_VALUE"), "a b=c");
  bool listed = false;
  for (const std::string& e : EnvironmentEntries()) listed |= e == "TAV_UNIT_VALUE=a b=c";
  EXPECT_TRUE(listed);
  EXPECT_TRUE(UnsetEnvironmentValue("TAV_UNIT_VALUE"));
  EXPECT_EQ(GetEnvironmentValue("TAV_UNIT_VALUE"), std::nullopt);
  // An entry is listed as name=value, so "BAD=NAME=x" would read as BAD with the value "NAME=x".
  EXPECT_FALSE(SetEnvironmentValue("BAD=NAME", "x"));
  EXPECT_FALSE(SetEnvironmentValue("", "x"));
}

// A block written over a longer one leaves none of the old tail behind; one
// written over a shorter one or one of its own size is the file whole.
TEST(EnvironmentBlockFileWrite, TheFileIsTheBlockWhatEverWasThere) {
  tavtest::UnitScratch scratch;
  const EnvironmentBlock block = *BuildEnvironmentBlock({"RAVARO=ZIP"}, 32);
  // The first size below is 16, and it tests growing a file only if the block is longer than that.
  ASSERT_GT(block.size(), 16u);
  for (std::size_t before : {std::size_t{16}, block.size(), block.size() + 16, std::size_t{32768}}) {
    const std::string path = scratch / ("block" + std::to_string(before));
    tavtest::WriteBytes(path, std::string(before, '\x7f'));
    ASSERT_TRUE(WriteEnvironmentBlockFile(path, block)) << before;
    const std::string bytes = tavtest::ReadBytes(path);
    // The whole file is compared, so a single 0x7F left beyond the end of the block fails the
    // test.
    EXPECT_EQ(bytes, std::string(block.begin(), block.end())) << before;
  }
}

}  // namespace
}  // namespace tav
