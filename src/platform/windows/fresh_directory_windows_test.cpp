// Unpacking beside a target's files on Windows: a fresh directory inside the
// target, whose entries are merged into it.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/file_io.h"
#include "platform/fresh_directory.h"
#include "testing/scratch_directory.h"

namespace tav {
namespace {

TEST(WindowsFreshDirectory, EntriesMergedReplacedOrKept) {
  for (bool keep : {false, true}) {
    const PlaceMode mode = keep ? PlaceMode::KeepExisting : PlaceMode::Replace;
    tavtest::UnitScratch target;
    tavtest::MakeDirectories(target / "docs");
    tavtest::WriteBytes(target / "docs\\old.txt", "old");
    tavtest::WriteBytes(target / "same.txt", "before");
    std::string fresh = MakeFreshDirectory(target.path);
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(fresh.rfind(target.path, 0), 0u);
    tavtest::MakeDirectories(fresh + "\\docs");
    tavtest::WriteBytes(fresh + "\\docs\\new.txt", "new");
    tavtest::WriteBytes(fresh + "\\same.txt", "after");
    EXPECT_TRUE(MoveEntriesInto(fresh, target.path, mode));
    EXPECT_EQ(tavtest::ReadBytes(target / "docs\\old.txt"), "old");
    EXPECT_EQ(tavtest::ReadBytes(target / "docs\\new.txt"), "new");
    EXPECT_EQ(tavtest::ReadBytes(target / "same.txt"), keep ? "before" : "after") << keep;
    EXPECT_TRUE(RemoveTree(fresh));
    EXPECT_FALSE(HostDirectoryExists(fresh));
  }
}

TEST(WindowsFreshDirectory, ADirectoryIsNeverReplaced) {
  tavtest::UnitScratch target;
  tavtest::MakeDirectories(target / "name");
  tavtest::WriteBytes(target / "name\\inside.txt", "i");
  std::string fresh = MakeFreshDirectory(target.path);
  tavtest::WriteBytes(fresh + "\\name", "a file");
  EXPECT_FALSE(MoveEntriesInto(fresh, target.path, PlaceMode::Replace));
  EXPECT_EQ(tavtest::ReadBytes(target / "name\\inside.txt"), "i");
  EXPECT_EQ(tavtest::ReadBytes(fresh + "\\name"), "a file");  // left where it was
  EXPECT_TRUE(RemoveTree(fresh));
}

// The target is held open while the files are placed: no other process
// can move it away (and put a link in its place) meanwhile.
TEST(WindowsFreshDirectory, TheTargetIsHeldWhilePlaced) {
  tavtest::UnitScratch scratch;
  const std::string target = scratch / "made\\out";
  {
    FreshPlacement place;
    ASSERT_TRUE(place.Begin(target));
    EXPECT_TRUE(HostDirectoryExists(target));
    HostFile file = place.NewFile("a.txt");
    ASSERT_NE(file, kNoHostFile);
    EXPECT_EQ(WriteHostFile(file, "new", 3), 3);
    CloseHostFile(file);
    EXPECT_EQ(place.NewFile("a.txt"), kNoHostFile);  // never over a file there
    EXPECT_FALSE(MoveFileExA(target.c_str(), (scratch / "moved").c_str(), 0));
    EXPECT_TRUE(place.Place(PlaceMode::Replace));
    EXPECT_TRUE(place.Remove());
  }
  EXPECT_EQ(tavtest::ReadBytes(target + "\\a.txt"), "new");
  EXPECT_TRUE(MoveFileExA(target.c_str(), (scratch / "moved").c_str(), 0));
}

}  // namespace
}  // namespace tav
