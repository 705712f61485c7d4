/*
 * Runs the move and private-directory functions on real files in a scratch directory, then looks
 * at the disk to see what they did. Modes and link types are read with stat and lstat, contents by
 * reading the files back.
 */
#include "platform/entry_moves.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "testing/scratch_directory.h"

namespace tav {
namespace {

using tavtest::UnitScratch;

TEST(EntryMovesTest, NothingIsReplacedAndLinksMoveAsLinks) {
  UnitScratch dir;
  tavtest::WriteFile(dir / "from", "new");
  tavtest::WriteFile(dir / "taken", "old");
  ASSERT_EQ(symlink("taken", (dir / "link").c_str()), 0);
  // The target does not exist, so a check that followed links would take this name for free.
  ASSERT_EQ(symlink("nowhere", (dir / "dangling").c_str()), 0);
  // Every form of an existing name stays as it was: file, link, dangling link.
  for (const char* name : {"taken", "link", "dangling"})
    EXPECT_EQ(MoveWithoutReplacing(dir / "from", dir / name), MoveResult::NameTaken) << name;
  EXPECT_EQ(tavtest::ReadFile(dir / "taken"), "old");
  EXPECT_EQ(tavtest::ReadFile(dir / "from"), "new");
  // A link is moved as the link, never what it points to.
  EXPECT_EQ(MoveWithoutReplacing(dir / "link", dir / "moved"), MoveResult::Moved);
  struct stat st;
  // stat would follow the link and report the regular file behind it.
  ASSERT_EQ(lstat((dir / "moved").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(tavtest::ReadFile(dir / "taken"), "old");
  EXPECT_EQ(MoveWithoutReplacing(dir / "missing", dir / "x"), MoveResult::Failed);
}

TEST(EntryMovesTest, PrivateDirectoryAndItsNames) {
  UnitScratch dir;
  std::string made = MakePrivateDirectoryIn(dir.path, ".tav-");
  ASSERT_FALSE(made.empty());
  // rfind from position 0 is a prefix test; the last six characters differ from run to run.
  EXPECT_EQ(made.rfind(dir / ".tav-", 0), 0u);
  struct stat st;
  ASSERT_EQ(stat(made.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  tavtest::WriteFile(made + "/.hidden", "h");
  tavtest::WriteFile(made + "/b", "b");
  tavtest::WriteFile(made + "/a", "a");
  std::vector<std::string> names;
  ASSERT_TRUE(ListEntryNames(made, names));
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "a", "b"}));
  // A known umask makes the expected mode certain: 0777 less 022 is 0755. The old umask is put
  // back at once because it belongs to the whole process.
  mode_t mask = umask(022);
  EXPECT_TRUE(GiveDirectoryUsualMode(made));
  umask(mask);
  ASSERT_EQ(stat(made.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  // Parents are not created, so a missing one makes the call fail.
  EXPECT_TRUE(MakePrivateDirectoryIn(dir / "missing/deeper", ".tav-").empty());
}

}  // namespace
}  // namespace tav
