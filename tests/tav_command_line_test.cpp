// Runs of the built tav: usage, options, messages, exit codes, line ends.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "testing/program_run.h"

namespace tavtest {
namespace {

bool HasLine(const RunResult& r, const std::string& line) {
  for (auto& l : Lines(r.out))
    if (l == line) return true;
  return false;
}

TEST(TavCommandLineRun, UsageWithoutArchive) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{{}, {"   "}, {"-u"}, {"-uNAME"}}) {
    RunResult r = Tav(args);
    EXPECT_EQ(r.exitCode, 63);
    EXPECT_TRUE(HasLine(r, "Usage: TAV <archive> [<archive> ...] [<-options> ...] [<files> ...]")) << r.out;
    EXPECT_TRUE(HasLine(r, "Example: TAV t1.zip -x t1.doc"));
  }
}

TEST(TavCommandLineRun, BannerComesFirst) {
  RunResult r = Tav({});
  auto lines = Lines(r.out);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1].rfind("TAV 1.70", 0), 0u);
  EXPECT_EQ(lines[2].rfind("TAV easy util to list & unpack files.", 0), 0u);
  EXPECT_NE(lines[2].find("English language"), std::string::npos);
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines.size(), 24u);  // banner and the twenty lines of usage
}

TEST(TavCommandLineRun, CompileAndShowAloneAreNoUsageCase) {
  // A source of its own, in the user's configuration directory: without
  // one, -c would compile the configuration beside the programs, which the
  // other runs are reading at the time.
  ScratchDirectory dir;
  mkdir(dir.File("tav").c_str(), 0700);
  WriteFile(dir.File("tav/TAV.DAT"), ReadFile(std::string(TAV_SOURCE_DIR) + "/tests/fixtures/small_config/TAV.DAT"));
  for (const char* option : {"-c", "-h"}) {
    ProgramCall call;
    call.program = "tav";
    call.arguments = {option};
    call.directory = dir.path;
    call.environment = {{"HOME", dir.path}, {"XDG_CONFIG_HOME", dir.path}};
    RunResult r = RunProgram(call);
    EXPECT_NE(r.exitCode, 63) << option;
    EXPECT_FALSE(HasLine(r, "Example: TAV t1.zip -x t1.doc"));
  }
}

TEST(TavCommandLineRun, UnknownOption) {
  // The word is named as typed, the first one that is not an option.
  for (auto [words, named] : {std::pair<std::vector<std::string>, std::string>{{"a.zip", "-z"}, "-z"},
                              {{"a.zip", "-x", "-Zq", "-5"}, "-Zq"},
                              {{"a.zip", "--frobnicate"}, "--frobnicate"},
                              {{"a.zip", "-l", "m.txt", "-k"}, "-k"}}) {
    RunResult r = Tav(words);
    EXPECT_EQ(r.exitCode, 2);
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], ":-( invalid options given.");
    EXPECT_EQ(lines.back(), "    unknown option: " + named);
  }
}

TEST(TavCommandLineRun, HelpAndVersion) {
  RunResult help = Tav({"--help"});
  EXPECT_EQ(help.exitCode, 63);
  EXPECT_TRUE(HasLine(help, "  E, X        = extract archive files without overwriting"));
  RunResult version = Tav({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(Lines(version.out).size(), 4u);
}

// A long command line is no fault; one word longer than a text of the
// system would be cut into another name, mask, path or password, so the
// run is refused before anything is looked at.
TEST(TavCommandLineRun, OnlyAWordTooLongIsRefused) {
  ScratchDirectory dir;
  WriteFile(dir.File("a.zip"), "PK\x03\x04");
  for (auto [words, code] : {std::pair<std::vector<std::string>, int>{{"a.zip", std::string(256, 'm')}, 2},
                             {{"a.zip", "-x", "-G" + std::string(254, 'p')}, 2},
                             {{std::string(150, 'a') + ".zip", "a.zip", std::string(149, 'b'), "-i"}, 1}}) {
    RunResult r = Tav(words, dir.path);
    EXPECT_EQ(r.exitCode, code) << r.out;
    if (code == 2) {
      EXPECT_EQ(r.out, ":-( a word of the command line is longer than 255 characters.\n");
    }
    EXPECT_EQ(ListDirectory(dir.path), std::vector<std::string>{"a.zip"});
  }
}

TEST(TavCommandLineRun, LinesEndWithLineFeedOnly) {
  for (auto args : std::vector<std::vector<std::string>>{{}, {"a.zip", "-z"}, {"--version"}}) {
    RunResult r = Tav(args);
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.back(), '\n');
  }
}

}  // namespace
}  // namespace tavtest
