#include "platform/fresh_directory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "testing/scratch_directory.h"

namespace tav {
namespace {

using tavtest::Exists;
using tavtest::ReadBytes;
using tavtest::UnitScratch;
using tavtest::WriteBytes;

// What stands in the target under the name "a" before the move.
enum class There { Nothing, File, LinkToFile, DanglingLink, LinkToDirectory, Directory };

// One row of the merge table: the state before the move, then what must hold after it. read is
// relative to the target and may itself pass through a link that was kept.
struct Case {
  There there;
  bool freshIsDirectory;  // the fresh "a" is a directory holding "b", else a file
  bool keep;
  const char* read;       // the target's file to read afterwards
  const char* expected;   // what it holds
  // The result expected of MoveEntriesInto, which is not the same as the new entry having landed:
  // an entry dropped because of keep still counts as true. Only the file meeting a directory gives
  // false.
  bool placed;
};

// Every row gets its own scratch directory, so no row sees what another left behind.
TEST(MoveEntriesInto, NeverWritesThroughALinkAndKeepsWhenAsked) {
  const Case cases[] = {
      {There::Nothing, false, false, "a", "new", true},
      {There::File, false, false, "a", "new", true},
      {There::File, false, true, "a", "old", true},
      {There::LinkToFile, false, false, "a", "new", true},
      {There::LinkToFile, false, true, "a", "outside", true},  // the link stays, untouched
      {There::DanglingLink, false, false, "a", "new", true},
      {There::Directory, false, false, "a/b", "old", false},   // a directory is never replaced
      {There::Nothing, true, false, "a/b", "new", true},
      {There::Directory, true, false, "a/b", "new", true},     // merged
      {There::Directory, true, true, "a/b", "old", true},
      {There::LinkToDirectory, true, false, "a/b", "new", true},  // the link goes, the directory comes
      {There::LinkToDirectory, true, true, "a/b", "", true},      // the link stays, nothing goes through it
      {There::File, true, false, "a/b", "new", true},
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
      // outside/none does not exist, so a write through this link would create it, and the list of
      // names in outside would show it.
      case There::DanglingLink: ASSERT_EQ(symlink((scratch / "outside/none").c_str(), a.c_str()), 0); break;
      case There::LinkToDirectory: ASSERT_EQ(symlink((scratch / "outside").c_str(), a.c_str()), 0); break;
      // The inner file has the same name "b" as the fresh one, so the merge has to descend into
      // "a" and settle the clash there, by replacing or by keep.
      case There::Directory:
        tavtest::MakeDirectories(a);
        WriteBytes(a + "/b", "old");
        break;
    }
    // Made inside the target, so that the entries can be put in place by rename within one file
    // system.
    std::string fresh = MakeFreshDirectory(scratch / "target");
    ASSERT_FALSE(fresh.empty());
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(fresh.rfind(scratch / "target/", 0), 0u);
    if (c.freshIsDirectory) {
      tavtest::MakeDirectories(fresh + "/a");
      WriteBytes(fresh + "/a/b", "new");
    } else {
      WriteBytes(fresh + "/a", "new");
    }
    // The distance from the start of the table names the row, counted from 0: a failure in the
    // second row reads "case 1".
    std::string where = "case " + std::to_string(&c - cases);
    EXPECT_EQ(MoveEntriesInto(fresh, scratch / "target", c.keep), c.placed) << where;
    EXPECT_EQ(ReadBytes(scratch / "target/" + c.read), c.expected) << where;
    // Nothing outside changed.
    EXPECT_EQ(tavtest::NamesIn(scratch / "outside"), std::vector<std::string>{"file"}) << where;
    // The names alone would not show a file overwritten in place, so the contents are compared
    // too.
    EXPECT_EQ(ReadBytes(scratch / "outside/file"), "outside") << where;
    // The fresh directory need not be empty here: entries refused, or dropped under keep, are
    // still in it and must go as well.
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
  // The link lies one level down, so it is met by the recursion and not by the opening of the top
  // directory.
  ASSERT_EQ(symlink((scratch / "outside").c_str(), (fresh + "/d/link").c_str()), 0);
  EXPECT_TRUE(RemoveTree(fresh));
  EXPECT_FALSE(Exists(fresh));
  EXPECT_EQ(ReadBytes(scratch / "outside/kept"), "kept");
}

}  // namespace
}  // namespace tav
