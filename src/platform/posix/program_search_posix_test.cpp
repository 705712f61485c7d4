/*
 * Checks how SplitSearchPath cuts a search path and which file FindHostProgram picks along one,
 * using real files in scratch directories. The fixture moves into the directory work and joins one
 * and two into path, so one comes before two in the search. Several tests put rival files in place
 * and expect the full path of the winner, which pins the order of the search and not just a hit.
 * The spelling tests need a file system that tells upper from lower case.
 */
#include "platform/program_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_io.h"
#include "testing/scratch_directory.h"

namespace tav {
namespace {

using tavtest::UnitScratch;

// The execute bits matter: a name asked for without a dot counts only when the file may be
// executed.
void MakeProgram(const std::string& path) {
  tavtest::WriteBytes(path, "#!/bin/sh\n");
  chmod(path.c_str(), 0755);
}

// Blanks are cut at the ends of the whole path but kept inside a name, empty parts are dropped,
// and each directory ends with exactly one slash.
TEST(SplitSearchPath, HostSeparatorsAndBlanks) {
  EXPECT_EQ(SplitSearchPath("/bin:/usr/bin/"), (std::vector<std::string>{"/bin/", "/usr/bin/"}));
  EXPECT_EQ(SplitSearchPath("  /my tools:/bin  "), (std::vector<std::string>{"/my tools/", "/bin/"}));
  EXPECT_EQ(SplitSearchPath("/bin::/sbin:"), (std::vector<std::string>{"/bin/", "/sbin/"}));
  EXPECT_EQ(SplitSearchPath(""), std::vector<std::string>{});
}

class ProgramSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    tavtest::MakeDirectories(scratch / "one");
    tavtest::MakeDirectories(scratch / "two");
    tavtest::MakeDirectories(scratch / "work");
    before = CurrentHostDirectory();
    // The current directory belongs to the whole test program, so TearDown must go back before the
    // scratch directory is destroyed.
    ASSERT_EQ(chdir((scratch / "work").c_str()), 0);
    path = scratch / "one" + ":" + scratch / "two";
  }
  void TearDown() override { ASSERT_EQ(chdir(before.c_str()), 0); }
  UnitScratch scratch;
  std::string before;
  std::string path;
};

TEST_F(ProgramSearch, ProgramsInEveryDirectoryBeforeScripts) {
  tavtest::WriteBytes(scratch / "one/unarj.bat", "@echo off\r\n");
  MakeProgram(scratch / "two/unarj");
  // The script lies in the earlier directory and still loses; with its extension given, the name
  // has a dot and is looked for as it stands.
  EXPECT_EQ(FindHostProgram("UNARJ", path), scratch / "two/unarj");
  EXPECT_EQ(FindHostProgram("unarj.bat", path), scratch / "one/unarj.bat");
}

TEST_F(ProgramSearch, ScriptInAnyCase) {
  tavtest::WriteBytes(scratch / "two/Setup.Bat", "@echo off\r\n");
  EXPECT_EQ(FindHostProgram("SETUP", path), scratch / "two/Setup.Bat");
  EXPECT_EQ(FindHostProgram("setup", path), scratch / "two/Setup.Bat");
}

// Along the path: the exact or lower-case spelling anywhere before any
// other spelling; other spellings only where no directory has those.
TEST_F(ProgramSearch, HostSpellingAlongThePathBeforeOtherSpellings) {
  struct Case {
    const char* inOne;
    const char* inTwo;
    const char* found;
  };
  // In the first case one holds only "Unzip", neither the exact nor the lower-case name, so the
  // search moves on to "unzip" in two. In the third neither directory has such a spelling, and the
  // listing starts again at one. In the last, lower case in one beats the exact name in two.
  for (const Case& c : {Case{"Unzip", "unzip", "two/unzip"}, Case{"Unzip", "UNZIP", "two/UNZIP"},
                        Case{"Unzip", "UnZip", "one/Unzip"}, Case{"unzip", "UNZIP", "one/unzip"}}) {
    UnitScratch dirs;
    tavtest::MakeDirectories(dirs / "one");
    tavtest::MakeDirectories(dirs / "two");
    MakeProgram(dirs / (std::string("one/") + c.inOne));
    MakeProgram(dirs / (std::string("two/") + c.inTwo));
    EXPECT_EQ(FindHostProgram("UNZIP", dirs / "one" + ":" + dirs / "two"), dirs / c.found) << c.inOne << " " << c.inTwo;
  }
}

// Which spelling of a program a directory gives, where it holds several.
TEST_F(ProgramSearch, ExactThenLowerCaseThenByteOrder) {
  struct Case {
    std::vector<const char*> present;
    const char* asked;
    const char* found;
  } cases[] = {
      {{"Unzip", "unzip", "UNZIP"}, "UNZIP", "UNZIP"},
      {{"Unzip", "unzip"}, "UNZIP", "unzip"},
      {{"Unzip", "uNzip"}, "UNZIP", "Unzip"},
      {{"Unzip", "unzip"}, "uNZIP", "unzip"},
  };
  // In the third case neither the exact nor the lower-case name exists, and "Unzip" wins because
  // "U" sorts before "u" in byte order.
  for (const Case& c : cases) {
    UnitScratch dir;
    for (const char* name : c.present) MakeProgram(dir / name);
    EXPECT_EQ(FindHostProgram(c.asked, dir.path), dir / c.found) << c.asked;
  }
  // A lower-case spelling that is no program leaves the others in the race.
  tavtest::MakeDirectories(scratch / "one/tool");
  MakeProgram(scratch / "one/Tool");
  EXPECT_EQ(FindHostProgram("TOOL", path), scratch / "one/Tool");
}

TEST_F(ProgramSearch, TheCurrentDirectoryIsNotSearched) {
  MakeProgram(scratch / "work/unzip");
  MakeProgram(scratch / "work/unzip.exe");
  tavtest::WriteBytes(scratch / "work/unzip.bat", "x");
  EXPECT_EQ(FindHostProgram("unzip", path), "");
  EXPECT_EQ(FindHostProgram("unzip.exe", path), "");
  // The current directory takes part only when the path names it.
  EXPECT_EQ(FindHostProgram("unzip", path + ":."), "./unzip");
  MakeProgram(scratch / "two/unzip");
  EXPECT_EQ(FindHostProgram("unzip", path), scratch / "two/unzip");
}

TEST_F(ProgramSearch, DirectoryGivenWithTheName) {
  tavtest::MakeDirectories(scratch / "work/bin");
  MakeProgram(scratch / "work/bin/x");
  MakeProgram(scratch / "one/x");
  // one/x would match in lower case at the first look, but the given directory is searched to the
  // end first, including the step that resolves "BIN" to "bin".
  EXPECT_EQ(FindHostProgram("BIN/X", path), "bin/x");
  EXPECT_EQ(FindHostProgram(scratch / "work/bin/x", ""), scratch / "work/bin/x");
  EXPECT_EQ(FindHostProgram("X", path), scratch / "one/x");
}

TEST_F(ProgramSearch, WhatCountsAsAProgram) {
  tavtest::WriteBytes(scratch / "one/notexec", "x");     // no execute bit
  tavtest::MakeDirectories(scratch / "one/adir");        // a directory
  tavtest::MakeDirectories(scratch / "one/adir.exe");
  MakeProgram(scratch / "two/adir");
  EXPECT_EQ(FindHostProgram("notexec", path), "");
  // The directory settles the name only for one; the search goes on in two.
  EXPECT_EQ(FindHostProgram("adir", path), scratch / "two/adir");
  // A name with a dot needs no execute bit, but it must still be a regular file.
  EXPECT_EQ(FindHostProgram("adir.exe", path), "");
  EXPECT_EQ(FindHostProgram("", path), "");
}

}  // namespace
}  // namespace tav
