// Runs of the built tav with -C and -H against the small fixture
// configuration (tests/fixtures/small_config/TAV.DAT), each in a scratch
// directory: the compiled files are looked for there first.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "testing/program_run.h"

namespace tavtest {
namespace {

const std::string kFixture = std::string(TAV_SOURCE_DIR) + "/tests/fixtures/small_config/TAV.DAT";
const std::string kListing = " 1.ZIP archive      3*LHA              3.ARJ             ";

RunResult Tav(std::vector<std::string> arguments, const ScratchDirectory& dir) {
  ProgramCall call;
  call.program = "tav";
  call.arguments = std::move(arguments);
  call.directory = dir.path;
  return RunProgram(call);
}

// The last line of the output; the progress count holds carriage returns,
// so the output is split here without the harness's line check.
std::string LastLine(const std::string& out) {
  std::string s = out;
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s.substr(s.rfind('\n') + 1);
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(TavConfigurationRun, CompileThenShow) {
  ScratchDirectory dir;
  WriteFile(dir.File("TAV.DAT"), ReadFile(kFixture));
  RunResult c = Tav({"-C"}, dir);
  EXPECT_EQ(c.exitCode, 7) << c.out;
  EXPECT_EQ(LastLine(c.out), ":-) TAV successful configured.");
  EXPECT_TRUE(Contains(c.out, "\rTAV.DAT: 43          \n\n" + kListing + "\n\n:-) TAV successful configured.\n"))
      << c.out;
  EXPECT_TRUE(Contains(c.out, "\rTAV.DAT: 38           error ocurred near line 38\n"));
  EXPECT_EQ(ListDirectory(dir.path), (std::vector<std::string>{"TAV.DAT", "TAV.ECR", "TAV.ECS", "TAV.ECX"}));
  // The text of the store is not readable as plain text.
  EXPECT_FALSE(Contains(ReadFile(dir.File("TAV.ECS")), "ZIP archive"));

  RunResult h = Tav({"-H"}, dir);
  EXPECT_EQ(h.exitCode, 9);
  std::vector<std::string> lines = Lines(h.out);
  ASSERT_EQ(lines.size(), 7u) << h.out;  // banner, listing, empty line, message
  EXPECT_EQ(lines[4], kListing);
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], ":-) configuration includes 3 file types and 5 identifiers.");

  // An unknown option changes neither branch.
  EXPECT_EQ(Tav({"-h", "-z"}, dir).exitCode, 9);
  RunResult cz = Tav({"-c", "-z"}, dir);
  EXPECT_EQ(cz.exitCode, 7);
  EXPECT_FALSE(Contains(cz.out, "invalid options"));
}

TEST(TavConfigurationRun, QuietCompileShowsOnlyTheCount) {
  ScratchDirectory dir;
  WriteFile(dir.File("TAV.DAT"), ReadFile(kFixture));
  RunResult c = Tav({"-C", "-Q"}, dir);
  EXPECT_EQ(c.exitCode, 7);
  EXPECT_FALSE(Contains(c.out, "error ocurred"));
  EXPECT_FALSE(Contains(c.out, kListing));
  EXPECT_TRUE(Contains(c.out, "\rTAV.DAT: 43          \n\n:-) TAV successful configured.\n"));
}

TEST(TavConfigurationRun, NamedConfiguration) {
  ScratchDirectory dir;
  WriteFile(dir.File("MINE.DAT"), ReadFile(kFixture));
  RunResult c = Tav({"-C=mine"}, dir);
  EXPECT_EQ(c.exitCode, 7) << c.out;
  EXPECT_TRUE(Contains(c.out, "\rmine.DAT: 1 "));
  EXPECT_TRUE(FileExists(dir.File("mine.ECS")));
  EXPECT_TRUE(FileExists(dir.File("mine.ECR")));
  EXPECT_TRUE(FileExists(dir.File("mine.ECX")));
  RunResult h = Tav({"-Umine", "-H"}, dir);
  EXPECT_EQ(h.exitCode, 9);
  EXPECT_EQ(Lines(h.out)[4], kListing);
}

TEST(TavConfigurationRun, SourceThatCannotBeOpened) {
  // Tests run as root, which reads whatever the permission bits say; a
  // directory of that name exists and cannot be opened as a file.
  ScratchDirectory dir;
  ASSERT_EQ(mkdir(dir.File("TAV.DAT").c_str(), 0755), 0);
  RunResult r = Tav({"-C"}, dir);
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(LastLine(r.out), ":-( file TAV.DAT not found or corrupt !");
  EXPECT_EQ(ListDirectory(dir.path), std::vector<std::string>{"TAV.DAT"});
}

TEST(TavConfigurationRun, OnlyBlockDropped) {
  ScratchDirectory dir;
  WriteFile(dir.File("TAV.DAT"), "ZIP archive\nunzip\n0\n#80#75#3#4\n#UNP #OFN\n");
  RunResult r = Tav({"-C"}, dir);
  EXPECT_EQ(r.exitCode, 6);
  EXPECT_EQ(LastLine(r.out), ":-( no unarchivers configured.");
  EXPECT_TRUE(FileExists(dir.File("TAV.ECS")));
  // The files it wrote load, with nothing in them.
  RunResult h = Tav({"-H"}, dir);
  EXPECT_EQ(h.exitCode, 9);
  std::vector<std::string> lines = Lines(h.out);
  ASSERT_EQ(lines.size(), 7u) << h.out;
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[6], ":-( configuration includes 0 file types and 0 identifiers.");
}

TEST(TavConfigurationRun, CompiledFileThatDoesNotLoad) {
  ScratchDirectory dir;
  WriteFile(dir.File("MINE.DAT"), ReadFile(kFixture));
  ASSERT_EQ(Tav({"-Cmine"}, dir).exitCode, 7);

  // No other.DAT anywhere: nothing is compiled, and the first compiled
  // file that does not load names the code.
  RunResult none = Tav({"-Cother"}, dir);
  EXPECT_EQ(none.exitCode, 10);
  EXPECT_EQ(LastLine(none.out), ":-( file other.ECS not found or corrupt !");

  WriteFile(dir.File("other.ECS"), ReadFile(dir.File("mine.ECS")));
  WriteFile(dir.File("other.ECX"), "not a record file");
  RunResult ids = Tav({"-Cother"}, dir);
  EXPECT_EQ(ids.exitCode, 8);
  EXPECT_EQ(LastLine(ids.out), ":-( file other.ECX not found or corrupt !");

  WriteFile(dir.File("other.ECX"), ReadFile(dir.File("mine.ECX")));
  RunResult types = Tav({"-Cother"}, dir);
  EXPECT_EQ(types.exitCode, 4);
  EXPECT_EQ(LastLine(types.out), ":-( file other.ECR not found or corrupt !");

  WriteFile(dir.File("other.ECR"), ReadFile(dir.File("mine.ECR")));
  EXPECT_EQ(Tav({"-Cother"}, dir).exitCode, 7);
}

// The build compiles the default TAV.DAT beside the programs, so this run
// names a configuration of its own that nothing has compiled yet.
TEST(TavConfigurationRun, FirstRunWithAnArchiveCompiles) {
  ScratchDirectory dir;
  WriteFile(dir.File("FIRST.DAT"), ReadFile(kFixture));
  WriteFile(dir.File("a.zip"), "PK\x03\x04");
  RunResult first = Tav({"a.zip", "-i", "-uFIRST"}, dir);
  EXPECT_EQ(first.exitCode, 7) << first.out;
  EXPECT_EQ(LastLine(first.out), ":-) TAV successful configured.");
  EXPECT_TRUE(FileExists(dir.File("FIRST.ECX")));
  // The next run loads what the first one compiled.
  RunResult second = Tav({"a.zip", "-i", "-uFIRST"}, dir);
  EXPECT_NE(second.exitCode, 7) << second.out;
  EXPECT_FALSE(Contains(second.out, "FIRST.DAT: 1"));
}

TEST(TavConfigurationRun, ShowWithoutCompiledFilesOrArchive) {
  ScratchDirectory dir;
  RunResult r = Tav({"-Unosuch", "-H"}, dir);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(Lines(r.out).back(), ":-( no archived files found.");
}

}  // namespace
}  // namespace tavtest
