/*
 * Checks on real directories how entries are moved, listed and removed, with links that lead to
 * files which must stay as they are. A table pairs what already holds a name with a new file or
 * directory and a placing mode; each row builds a target, makes a fresh directory inside it,
 * moves, compares and removes. The other tests call the removal, the single move, the listing and
 * the mode change directly.
 */
#include "platform/fresh_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "testing/scratch_directory.h"

namespace tav {
namespace {

using tavtest::Exists;
using tavtest::ReadBytes;
using tavtest::UnitScratch;
using tavtest::WriteBytes;
using tavtest::WriteFile;
using tavtest::ReadFile;

// What stands in the target under the name "a" before the move.
enum class There { Nothing, File, LinkToFile, DanglingLink, LinkToDirectory, Directory };

struct Case {
  There there;
  bool freshIsDirectory;  // the fresh "a" is a directory holding "b", else a file
  PlaceMode mode;
  const char* read;       // the target's file to read afterwards
  const char* expected;   // what it holds
  // The result of the move itself: an entry dropped under KeepExisting counts as success, one left
  // behind under FreeNamesOnly does not.
  bool placed;
};

TEST(MoveEntriesInto, NeverWritesThroughALinkAndKeepsWhenAsked) {
  constexpr PlaceMode R = PlaceMode::Replace, K = PlaceMode::KeepExisting, F = PlaceMode::FreeNamesOnly;
  const Case cases[] = {
      // Only free names: what is there stays, and so does the new entry, in
      // the fresh directory (placed is false).
      {There::Nothing, false, F, "a", "new", true},
      {There::File, false, F, "a", "old", false},
      {There::LinkToFile, false, F, "a", "outside", false},
      {There::DanglingLink, false, F, "a", "", false},
      {There::Directory, true, F, "a/b", "old", false},
      {There::LinkToDirectory, true, F, "a/b", "", false},
      {There::Nothing, false, R, "a", "new", true},
      {There::File, false, R, "a", "new", true},
      {There::File, false, K, "a", "old", true},
      {There::LinkToFile, false, R, "a", "new", true},
      {There::LinkToFile, false, K, "a", "outside", true},  // the link stays, untouched
      {There::DanglingLink, false, R, "a", "new", true},
      {There::Directory, false, R, "a/b", "old", false},   // a directory is never replaced
      {There::Nothing, true, R, "a/b", "new", true},
      {There::Directory, true, R, "a/b", "new", true},     // merged
      {There::Directory, true, K, "a/b", "old", true},
      {There::LinkToDirectory, true, R, "a/b", "new", true},  // the link goes, the directory comes
      {There::LinkToDirectory, true, K, "a/b", "", true},      // the link stays, nothing goes through it
      {There::File, true, R, "a/b", "new", true},
  };
  for (const Case& c : cases) {
    UnitScratch scratch;
    tavtest::MakeDirectories(scratch / "target");
    tavtest::MakeDirectories(scratch / "outside");
    WriteBytes(scratch / "outside/file", "outside");
    const std::string a = scratch / "target/a";
    switch (c.there) {
      case There::Nothing: break;
      case There::File: WriteBytes(a, "old"); break;
      case There::LinkToFile: ASSERT_EQ(symlink((scratch / "outside/file").c_str(), a.c_str()), 0); break;
      // Nothing named "none" exists, so a write through this link would create it outside, where
      // the listing below would show a second name.
      case There::DanglingLink: ASSERT_EQ(symlink((scratch / "outside/none").c_str(), a.c_str()), 0); break;
      case There::LinkToDirectory: ASSERT_EQ(symlink((scratch / "outside").c_str(), a.c_str()), 0); break;
      case There::Directory:
        tavtest::MakeDirectories(a);
        WriteBytes(a + "/b", "old");
        break;
    }
    // Made inside the target, so that both lie on one file system and a rename can place the
    // entries.
    std::string fresh = MakeFreshDirectory(scratch / "target");
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(fresh.rfind(scratch / "target/", 0), 0u);
    if (c.freshIsDirectory) {
      tavtest::MakeDirectories(fresh + "/a");
      WriteBytes(fresh + "/a/b", "new");
    } else {
      WriteBytes(fresh + "/a", "new");
    }
    std::string where = "case " + std::to_string(&c - cases);
    // With a directory on both sides the move goes one level down and the mode decides about b:
    // Replace leaves "new" there, KeepExisting "old" with true, FreeNamesOnly "old" with false.
    EXPECT_EQ(MoveEntriesInto(fresh, scratch / "target", c.mode), c.placed) << where;
    // Reading follows links, so a kept link to a file shows "outside", and a name that leads
    // nowhere reads as empty.
    EXPECT_EQ(ReadBytes(scratch / "target/" + c.read), c.expected) << where;
    if (c.mode == F && !c.placed) {
      EXPECT_EQ(ReadBytes(fresh + "/" + c.read), "new") << where;
    }
    // Nothing outside changed.
    EXPECT_EQ(tavtest::NamesIn(scratch / "outside"), std::vector<std::string>{"file"}) << where;
    EXPECT_EQ(ReadBytes(scratch / "outside/file"), "outside") << where;
    // Entries dropped under KeepExisting or refused are still in the fresh directory, so the
    // removal has to clear a filled tree as well as an empty one.
    EXPECT_TRUE(RemoveTree(fresh)) << where;
    EXPECT_FALSE(Exists(fresh)) << where;
  }
}

TEST(RemoveTree, RemovesLinksWithoutFollowingThem) {
  UnitScratch scratch;
  tavtest::MakeDirectories(scratch / "outside");
  WriteBytes(scratch / "outside/kept", "kept");
  std::string fresh = MakeFreshDirectory(scratch.path);
  tavtest::MakeDirectories(fresh + "/d/e");
  WriteBytes(fresh + "/d/e/f", "f");
  // The link names a directory, but looked at without following it is not one, so it is unlinked
  // like a file and the walk does not enter outside.
  ASSERT_EQ(symlink((scratch / "outside").c_str(), (fresh + "/d/link").c_str()), 0);
  EXPECT_TRUE(RemoveTree(fresh));
  EXPECT_FALSE(Exists(fresh));
  EXPECT_EQ(ReadBytes(scratch / "outside/kept"), "kept");
}

TEST(FreshDirectoryTest, NothingIsReplacedAndLinksMoveAsLinks) {
  UnitScratch dir;
  WriteFile(dir / "from", "new");
  WriteFile(dir / "taken", "old");
  ASSERT_EQ(symlink("taken", (dir / "link").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", (dir / "dangling").c_str()), 0);
  // Every form of an existing name stays as it was: file, link, dangling link.
  for (const char* name : {"taken", "link", "dangling"})
    EXPECT_EQ(MoveWithoutReplacing(dir / "from", dir / name), MoveResult::NameTaken) << name;
  EXPECT_EQ(ReadFile(dir / "taken"), "old");
  EXPECT_EQ(ReadFile(dir / "from"), "new");
  // A link is moved as the link, never what it points to.
  EXPECT_EQ(MoveWithoutReplacing(dir / "link", dir / "moved"), MoveResult::Moved);
  struct stat st;
  // stat would follow the link and report the regular file "taken" instead.
  ASSERT_EQ(lstat((dir / "moved").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadFile(dir / "taken"), "old");
  EXPECT_EQ(MoveWithoutReplacing(dir / "missing", dir / "x"), MoveResult::Failed);
}

TEST(FreshDirectoryTest, EntryNamesAndTheUsualMode) {
  UnitScratch dir;
  std::string made = MakeFreshDirectory(dir.path);
  ASSERT_FALSE(made.empty());
  WriteFile(made + "/.hidden", "h");
  WriteFile(made + "/b", "b");
  // Written after b, so that the order expected below has to come from sorting, where the dot
  // precedes the letters.
  WriteFile(made + "/a", "a");
  std::vector<std::string> names;
  ASSERT_TRUE(ListEntryNames(made, names));
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "a", "b"}));
  EXPECT_FALSE(ListEntryNames(dir / "missing", names));
  // The mask belongs to the whole process; 0777 without 022 gives the 0755 expected below. The
  // check that follows is an EXPECT, which goes on after a failure, so the old mask is put back
  // either way.
  mode_t mask = umask(022);
  EXPECT_TRUE(GiveDirectoryUsualMode(made));
  umask(mask);
  struct stat st;
  ASSERT_EQ(stat(made.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
}

}  // namespace
}  // namespace tav
