// Runs of the built tavfast against a configuration that tav compiled from
// tests/configs/FAST.DAT: its options, messages and exit codes, the fast
// search and the reports without subversion information.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/program_run.h"

namespace tavtest {
namespace {

const std::vector<std::string> kFastBanner = {"", "TAVFAST! 1.70  the archive front end for Linux",
                                              "TAV easy util to list & unpack files.  English language edition", ""};

struct FastRuns : ::testing::Test {
  ScratchDirectory dir;
  std::string work, temp, home, config;

  void SetUp() override {
    work = dir.File("work");
    temp = dir.File("temp");
    home = dir.File("home");
    for (const std::string& d : {work, temp, home}) mkdir(d.c_str(), 0700);
    WriteFile(work + "/FAST.DAT", ReadFile(std::string(TAV_SOURCE_DIR) + "/tests/configs/FAST.DAT"));
    config = work + "/FAST";
    RunResult compiled = Run("tav", {"-c" + config});
    ASSERT_EQ(compiled.exitCode, 7) << compiled.out;
    WriteFile(work + "/t1.doc", "first document\n");
    ASSERT_EQ(Run("/usr/bin/zip", {"-q", "a.zip", "t1.doc"}).exitCode, 0);
    std::remove((work + "/t1.doc").c_str());
    // A DOS program: header 64 bytes, image end 100, 150 bytes in all.
    std::string exe(150, '\0');
    exe[0] = 'M', exe[1] = 'Z', exe[2] = 100, exe[4] = 1, exe[8] = 4;
    WriteFile(work + "/p.exe", exe);
  }

  RunResult Run(const std::string& program, std::vector<std::string> arguments) {
    ProgramCall call;
    call.program = program;
    call.arguments = std::move(arguments);
    call.directory = work;
    call.environment = {{"PATH", "/usr/bin:/bin"}, {"TEMP", temp}, {"HOME", home}, {"XDG_CONFIG_HOME", home}};
    call.unset = {"COMSPEC", "TAVENVBLOCK", "RAVARO"};
    return RunProgram(call);
  }
  // tavfast with the test configuration, named by -U.
  RunResult Fast(std::vector<std::string> arguments) {
    arguments.push_back("-u" + config);
    return Run("tavfast", std::move(arguments));
  }
};

bool HasLine(const RunResult& r, const std::string& line) {
  auto lines = Lines(r.out);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(FastRuns, OptionsMessagesAndExitCodes) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string lastLine;
  };
  const std::string missing = "-u" + work + "/NONE";
  const Case cases[] = {
      // The letters of the configuration steps are unknown here, before the
      // search and also without an archive.
      // The line after the message names the word.
      {{"a.zip", "-c", missing}, 2, "    unknown option: -c"},
      {{"a.zip", "-h", missing}, 2, "    unknown option: -h"},
      {{"a.zip", "-f", missing}, 2, "    unknown option: -f"},
      {{"a.zip", "-m", missing}, 2, "    unknown option: -m"},
      {{"none.zip", "-cFAST"}, 2, "    unknown option: -cFAST"},
      {{"-c"}, 2, "    unknown option: -c"},
      {{"-h"}, 2, "    unknown option: -h"},
      // Without compiled files: the search comes first.
      {{"none.zip", missing}, 3, "    not found: none.zip"},
      {{"a.zip", missing}, 5, "use full feature version to configure TAV !"},
      {{"a.zip", "-i", "-u" + config}, 1, ":-) checked 1 files, identfied 1 files"},
      // The default configuration, found beside the program as tav finds it.
      {{"a.zip", "-i"}, 1, ":-) checked 1 files, identfied 1 files"},
      {{"a.zip", "p.exe", "-i", "-u" + config}, 0, ":-) checked 2 files, identfied 2 files"},
      {{"a.zip", "-i", "--version"}, 0, ""},
  };
  for (const Case& c : cases) {
    RunResult r = Run("tavfast", c.arguments);
    std::string shown;
    for (const std::string& a : c.arguments) shown += a + " ";
    EXPECT_EQ(r.exitCode, c.exitCode) << shown << r.out;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_GE(lines.size(), kFastBanner.size()) << shown;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), kFastBanner) << shown;
    EXPECT_EQ(lines.back(), c.lastLine) << shown << r.out;
    if (c.exitCode == 2) {
      EXPECT_EQ(lines[lines.size() - 2], ":-( invalid options given.") << shown;
    }
    EXPECT_EQ(r.out.find("TAV successful configured"), std::string::npos) << shown;
  }
  // Nothing was compiled or written beside the missing configuration.
  EXPECT_FALSE(FileExists(work + "/NONE.ECS"));
}

TEST_F(FastRuns, UsageText) {
  RunResult r = Run("tavfast", {});
  EXPECT_EQ(r.exitCode, 63);
  std::vector<std::string> expected = kFastBanner;
  for (const char* line : {
           "Usage: TAV <archive> [<archive> ...] [<-options> ...] [<files> ...]",
           "",
           "Options:",
           "  I           = identify only, don't shell out (* default *)",
           "  U[<binnam>] = use TAV configuration of <binnam>, (default TAV.EC?)",
           "  W<outpth>   = output path name",
           "  G<passwd>   = archive password",
           "  D, S        = display file(s) on standard output device",
           "  L, V        = list/view archive contents",
           "  Q[+]        = quiet(er) mode, suppresses shell output",
           "  P           = use embedded paths while unpacking",
           "  R, O        = replace existing files",
           "  T           = test archive integrity",
           "  E, X        = extract archive files without overwriting",
           "",
           "Example: TAV *.zip *.arj -r *.doc *.exe",
           "   will extract all files with the extensions .doc  and .exe",
           "   from all archives with the extension .zip and .arj.",
       })
    expected.push_back(line);
  EXPECT_EQ(Lines(r.out), expected);
  EXPECT_EQ(Run("tavfast", {"--help"}).out, r.out);
}

TEST_F(FastRuns, FastSearchAndNoSubversionInformation) {
  // tav, identifying only, takes the first type, which is not unpacked, and
  // shows the descriptions and the program's part sizes.
  RunResult full = Run("tav", {"a.zip", "p.exe", "-i", "-u" + config});
  EXPECT_TRUE(HasLine(full, "file structure  : ZIP seen only")) << full.out;
  EXPECT_TRUE(HasLine(full, "EXE part sizes  : header 64 bytes, image 36 bytes, overlay 50 bytes")) << full.out;
  // tavfast never takes it, even identifying only, and shows type names.
  for (const char* identify : {"-i", "-i+", "-i-"}) {
    RunResult fast = Fast({"a.zip", "p.exe", identify});
    EXPECT_TRUE(HasLine(fast, "file structure  : ZIP")) << identify << fast.out;
    EXPECT_TRUE(HasLine(fast, "file structure  : DOS-Program")) << identify << fast.out;
    EXPECT_EQ(fast.out.find("EXE part sizes"), std::string::npos) << identify;
  }
  WriteFile(work + "/t1.doc", "no archive\n");
  RunResult junk = Fast({"t1.doc", "-i"});
  EXPECT_TRUE(HasLine(junk, "file structure  : ???")) << junk.out;
}

TEST_F(FastRuns, ActionsRunAsInTav) {
  // A sign after the action letter changes nothing.
  for (const char* extract : {"-x", "-x-", "-x+"}) {
    RunResult r = Fast({"a.zip", extract});
    EXPECT_EQ(r.exitCode, 1) << extract;
    EXPECT_TRUE(HasLine(r, ":-) matched 1 files, prepared 1 file extractions")) << extract << r.out << r.err;
    EXPECT_EQ(ReadFile(work + "/t1.doc"), "first document\n") << extract;
    std::remove((work + "/t1.doc").c_str());
  }
  RunResult list = Fast({"a.zip", "-l"});
  EXPECT_TRUE(HasLine(list, ":-) matched 1 files, prepared 1 file listings")) << list.out;
  EXPECT_NE(list.out.find("t1.doc"), std::string::npos);
  // Nothing of the run is left in TEMP.
  EXPECT_EQ(ListDirectory(temp), std::vector<std::string>{});
}

TEST_F(FastRuns, OneArchiveLeavesItsTypeInRavaro) {
  WriteFile(work + "/t.bat",
            "@ECHO OFF\r\n"
            "tavfast a.zip -i -u" + config + " > NUL\r\n"
            "ECHO %ERRORLEVEL% [%RAVARO%]\r\n"
            "tavfast a.zip p.exe -i -u" + config + " > NUL\r\n"
            "ECHO %ERRORLEVEL% [%RAVARO%]\r\n");
  ProgramCall call;
  call.program = "tavcmd";
  call.arguments = {"t.bat"};
  call.directory = work;
  call.environment = {{"PATH", std::string(TAV_BIN_DIR) + ":/usr/bin:/bin"}, {"TEMP", temp}, {"HOME", home},
                      {"XDG_CONFIG_HOME", home}};
  call.unset = {"COMSPEC", "TAVENVBLOCK", "RAVARO"};
  RunResult r = RunProgram(call);
  EXPECT_EQ(r.out, "1 [ZIP]\n0 []\n") << r.err;
}

}  // namespace
}  // namespace tavtest
