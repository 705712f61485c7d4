// Program lookup on Windows: ";" between directories, ".COM", ".EXE",
// ".BAT", ".CMD" in each directory in turn, never the current directory
// unless the path names it.
#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "platform/program_search.h"
#include "testing/scratch_directory.h"

namespace tav {
namespace {

TEST(WindowsProgramSearch, ExtensionsInEachDirectoryInTurn) {
  tavtest::UnitScratch scratch;
  tavtest::MakeDirectories(scratch / "one");
  tavtest::MakeDirectories(scratch / "my tools");
  tavtest::WriteBytes(scratch / "one\\unarj.cmd", "");
  tavtest::WriteBytes(scratch / "my tools\\unarj.bat", "");
  tavtest::WriteBytes(scratch / "my tools\\unarj.exe", "");
  tavtest::WriteBytes(scratch / "my tools\\unzip.com", "");
  tavtest::WriteBytes(scratch / "my tools\\unzip.exe", "");
  tavtest::WriteBytes(scratch / "here.exe", "");
  std::string path = "  " + scratch / "one" + ";;" + scratch / "my tools" + "  ";
  EXPECT_EQ(SplitSearchPath(path), (std::vector<std::string>{scratch / "one\\", scratch / "my tools\\"}));

  EXPECT_EQ(FindHostProgram("UNARJ", path), scratch / "one\\unarj.cmd");  // the first directory wins
  EXPECT_EQ(FindHostProgram("unzip", path), scratch / "my tools\\unzip.com");
  EXPECT_EQ(FindHostProgram("UNARJ.BAT", path), scratch / "my tools\\unarj.bat");
  EXPECT_EQ(FindHostProgram(scratch / "my tools\\unarj", ""), scratch / "my tools\\unarj.exe");

  std::string saved = CurrentHostDirectory();
  ASSERT_TRUE(SetCurrentHostDirectory(scratch.path));
  EXPECT_EQ(FindHostProgram("here", path), "");
  EXPECT_EQ(FindHostProgram("here", path + ";."), ".\\here.exe");
  SetCurrentHostDirectory(saved);
}

}  // namespace
}  // namespace tav
