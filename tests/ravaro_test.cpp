// RAVARO after runs of tav: through tavcmd, whose block tav edits, and
// through the shell function config/tav.sh. Archives are made here with
// zip; tests/configs/RAVARO.DAT names the types.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "testing/program_run.h"

namespace tavtest {
namespace {

struct RavaroRuns : ::testing::Test {
  ScratchDirectory dir;
  std::string work;

  void SetUp() override {
    work = dir.File("work");
    mkdir(work.c_str(), 0755);
    WriteFile(work + "/RAVARO.DAT", ReadFile(std::string(TAV_SOURCE_DIR) + "/tests/configs/RAVARO.DAT"));
    ASSERT_EQ(Run(BuiltProgram("tav"), {"-c./ravaro"}).exitCode, 7);
    WriteFile(work + "/member.txt", "member\n");
    ASSERT_EQ(Run("/usr/bin/zip", {"-q", "a.zip", "member.txt"}).exitCode, 0);
    ASSERT_EQ(Run("/usr/bin/zip", {"-q", "-z", "s.zip", "member.txt"}, "TAVSFX\n").exitCode, 0);
    WriteFile(work + "/junk.zip", "no archive at all\n");
  }

  RunResult Run(const std::string& program, std::vector<std::string> arguments, const std::string& input = "",
                std::map<std::string, std::string> environment = {}) {
    ProgramCall call;
    call.environment = std::move(environment);
    call.program = program;
    call.arguments = std::move(arguments);
    call.directory = work;
    call.environment["PATH"] = std::string(TAV_BIN_DIR) + ":/usr/bin:/bin";
    call.unset = {"COMSPEC", "TAVENVBLOCK", "RAVARO"};
    call.input = input;
    return RunProgram(call);
  }
};

TEST_F(RavaroRuns, ThroughTavcmd) {
  WriteFile(work + "/t.bat",
            "@ECHO OFF\r\n"
            "tav a.zip -i -u./ravaro > NUL\r\n"
            "ECHO %ERRORLEVEL% [%RAVARO%]\r\n"
            "IF \"%RAVARO%\"==\"ZIP\" ECHO zip\r\n"
            "tav s.zip -i -u./ravaro > NUL\r\n"
            "ECHO %ERRORLEVEL% [%RAVARO%]\r\n"
            "tav junk.zip -i -u./ravaro > NUL\r\n"
            "ECHO %ERRORLEVEL% [%RAVARO%]\r\n"
            "SET RAVARO=OLD\r\n"
            "tav a.zip s.zip -i -u./ravaro > NUL\r\n"
            "ECHO %ERRORLEVEL% [%RAVARO%]\r\n"
            "SET RAVARO=OLD\r\n"
            "tav none.zip -u./ravaro > NUL\r\n"
            "ECHO %ERRORLEVEL% [%RAVARO%]\r\n"
            "tav a.zip -l -u./ravaro > NUL\r\n"
            "ECHO %ERRORLEVEL% [%RAVARO%]\r\n"
            "tav a.zip " + std::string(300, 'x') + " > NUL\r\n"
            "ECHO %ERRORLEVEL% [%RAVARO%]\r\n");
  RunResult r = Run("tavcmd", {"t.bat"});
  EXPECT_EQ(r.out,
            "1 [ZIP]\n"
            "zip\n"
            "1 [ZIPSFX]\n"   // 'Zip-SFX' without the "-"
            "1 []\n"         // not identified: no variable, still exit 1
            "0 []\n"         // two archives: none
            "3 []\n"         // nothing found: the earlier value is gone
            "1 [ZIP]\n"      // a listing run, its script run by a secondary tavcmd
            "2 []\n");       // a command line too long: the earlier value is gone too
  EXPECT_EQ(r.err, "");
}

void CheckShellFunction(RavaroRuns& runs, const std::string& shell) {
  std::string script = ". " + std::string(TAV_SOURCE_DIR) + "/config/tav.sh\n" +
                       "tav a.zip -i -u./ravaro > /dev/null; echo \"$? [$RAVARO]\"\n"
                       "tav s.zip -i -u./ravaro > /dev/null; echo \"$? [$RAVARO]\"\n"
                       "sh -c 'echo \"child [$RAVARO]\"'\n"
                       "tav junk.zip -i -u./ravaro > /dev/null; echo \"$? [${RAVARO-unset}]\"\n"
                       "RAVARO=OLD; tav a.zip s.zip -i -u./ravaro > /dev/null; echo \"$? [${RAVARO-unset}]\"\n"
                       "RAVARO=OLD; tav none.zip -u./ravaro > /dev/null; echo \"$? [${RAVARO-unset}]\"\n"
                       "RAVARO=OLD; TMPDIR=/nonexistent; tav a.zip -i -u./ravaro > /dev/null 2>&1;"
                       " echo \"$? [${RAVARO-unset}]\"\n";
  std::string blocks = runs.dir.File("blocks");
  mkdir(blocks.c_str(), 0700);
  RunResult r = runs.Run(shell, {"-c", script}, "", {{"TMPDIR", blocks}});
  EXPECT_EQ(r.out,
            "1 [ZIP]\n"
            "1 [ZIPSFX]\n"
            "child [ZIPSFX]\n"  // exported
            "1 [unset]\n"
            "0 [unset]\n"
            "3 [unset]\n"
            "1 [unset]\n")  // no block could be made: no earlier value either
      << shell << r.err;
  EXPECT_TRUE(ListDirectory(blocks).empty()) << shell;  // every block removed after its call
}

// With --nested the archives found inside the one archive are identified
// too; RAVARO still names the type of the archive the run was given.
TEST_F(RavaroRuns, NestedExtractionKeepsTheFoundArchivesType) {
  WriteFile(work + "/inner.txt", "inner\n");
  ASSERT_EQ(Run("/bin/sh", {"-c", "tar -czf inner.tar.gz inner.txt && zip -q -m outer.zip inner.tar.gz"}).exitCode, 0);
  WriteFile(work + "/t.bat",
            "@ECHO OFF\r\n"
            "tav outer.zip -x --nested -Wout > NUL\r\n"
            "ECHO %ERRORLEVEL% [%RAVARO%]\r\n");
  RunResult r = Run("tavcmd", {"t.bat"});
  EXPECT_EQ(r.out, "1 [ZIP]\n") << r.err;
  EXPECT_EQ(ReadFile(work + "/out/inner.txt"), "inner\n");
}

TEST_F(RavaroRuns, ThroughTheBashFunction) { CheckShellFunction(*this, "/bin/bash"); }

TEST_F(RavaroRuns, ThroughTheZshFunction) {
  if (!ToolsOnPath({"zsh"})) return;
  CheckShellFunction(*this, "/usr/bin/zsh");
}

}  // namespace
}  // namespace tavtest
