#include "driver/fresh_extraction.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include "testing/scratch_directory.h"

namespace tav {
namespace {

using tavtest::UnitScratch;

// What the unarchiver left in the private directory, and whether it failed
// (an error level, or a break), decide where the files go.
TEST(FreshExtractionTest, WhereTheFilesGo) {
  struct Case {
    std::vector<std::string> unpacked;  // into the private directory; "/" ends a directory
    std::vector<std::string> taken;     // in the target before
    bool failed;
    std::string result;                 // relative to the target; "" none
    bool kept;
    const char* archive = "arc.zip";
  } cases[] = {
      {{"a", "b"}, {}, false, "arc", false},
      {{"a", "b"}, {"arc", "arc.1/"}, false, "arc.2", false},
      {{"top/", "top/x"}, {}, false, "top", false},
      {{"top/", "top/x"}, {"top/"}, false, "top.1", false},
      // A lone file whose name is taken goes into a directory named after
      // the archive; only a taken directory name is numbered.
      {{"only"}, {"only"}, false, "arc", false},
      {{"only"}, {"only", "arc"}, false, "arc.1", false},
      {{"only"}, {"only/"}, false, "arc", false},
      // A compressed tar's extension goes whole.
      {{"a", "b"}, {}, false, "bomb", false, "bomb.tar.gz"},
      {{"a", "b"}, {}, false, "bomb", false, "bomb.tgz"},
      {{"a", "b"}, {}, false, "v-1.2", false, "v-1.2.TAR.ZST"},
      {{"a", "b"}, {}, false, "notes.txt", false, "notes.txt.gz"},
      {{".hidden"}, {}, false, ".hidden", false},
      {{}, {}, false, "", false},
      {{"a", "b"}, {}, true, "", true},  // a failed or broken-off run
      {{"only"}, {}, true, "", true},
      {{}, {}, true, "", false},         // nothing came: nothing to keep
  };
  for (const Case& c : cases) {
    UnitScratch dir;
    for (const std::string& t : c.taken) {
      if (t.back() == '/') tavtest::MakeDirectories(dir / t);
      else tavtest::WriteFile(dir / t, "old");
    }
    FreshExtraction fresh;
    ASSERT_TRUE(BeginFreshExtraction(Text(dir.path), fresh));
    EXPECT_EQ(fresh.Private.rfind(fresh.Target + "/.tav-", 0), 0u);
    for (const std::string& u : c.unpacked) {
      if (u.back() == '/') tavtest::MakeDirectories(fresh.Private + "/" + u);
      else tavtest::WriteFile(fresh.Private + "/" + u, "new");
    }
    FinishFreshExtraction(fresh, c.archive, c.failed);
    std::string label = (c.unpacked.empty() ? "(none)" : c.unpacked[0]) + " from " + c.archive;
    EXPECT_EQ(fresh.Result, c.result.empty() ? "" : fresh.Target + "/" + c.result) << label;
    EXPECT_EQ(fresh.Kept, c.kept) << label;
    EXPECT_EQ(tavtest::Exists(fresh.Private), c.kept) << label;
    for (const std::string& t : c.taken) {
      if (t.back() != '/') {
        EXPECT_EQ(tavtest::ReadFile(dir / t), "old") << label;
      }
    }
    if (c.kept) {
      EXPECT_EQ(KeptLine(fresh), ":-( unpacked files kept in " + fresh.Private);
    }
  }
}

// The target swapped for a link once the private directory is made, with a
// directory of the private one's name behind the link: the files still go
// into the directory that was opened, and nothing behind the link changes.
TEST(FreshExtractionTest, ATargetSwappedForALinkIsNotFollowed) {
  for (bool lone : {true, false}) {
    UnitScratch dir;
    tavtest::MakeDirectories(dir / "target");
    tavtest::MakeDirectories(dir / "outside");
    FreshExtraction fresh;
    ASSERT_TRUE(BeginFreshExtraction(Text(dir / "target"), fresh));
    tavtest::WriteFile(fresh.Private + "/a", "new");
    if (!lone) tavtest::WriteFile(fresh.Private + "/b", "new");
    const std::string name = fresh.Private.substr(fresh.Private.rfind('/') + 1);
    tavtest::MakeDirectories(dir / ("outside/" + name));
    tavtest::WriteFile(dir / ("outside/" + name + "/a"), "victim");
    ASSERT_EQ(rename((dir / "target").c_str(), (dir / "moved").c_str()), 0);
    ASSERT_EQ(symlink((dir / "outside").c_str(), (dir / "target").c_str()), 0);
    FinishFreshExtraction(fresh, "arc.zip", false);
    EXPECT_EQ(tavtest::NamesIn(dir / "outside"), std::vector<std::string>{name}) << lone;
    EXPECT_EQ(tavtest::ReadFile(dir / ("outside/" + name + "/a")), "victim") << lone;
    EXPECT_EQ(tavtest::ReadFile(dir / (lone ? "moved/a" : "moved/arc/a")), "new") << lone;
  }
}

TEST(FreshExtractionTest, Targets) {
  UnitScratch dir;
  FreshExtraction fresh;
  // A target that does not exist is made with its parents; "." parts go.
  ASSERT_TRUE(BeginFreshExtraction(Text(dir.path + "./new/deeper/"), fresh));
  EXPECT_EQ(fresh.Target, dir / "new/deeper");
  EXPECT_TRUE(tavtest::Exists(fresh.Private));
  // A target under a file cannot be made: nothing is made.
  tavtest::WriteFile(dir / "file", "f");
  EXPECT_FALSE(BeginFreshExtraction(Text(dir / "file/sub"), fresh));
  EXPECT_EQ(NumberedName("a.tar", 0), "a.tar");
  EXPECT_EQ(NumberedName("a.tar", 12), "a.tar.12");
}

}  // namespace
}  // namespace tav
