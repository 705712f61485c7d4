// Runs of "tav -": the archive comes on standard input and is copied into
// the run's private directory in TEMP, which holds nothing of it afterwards,
// however the run ends. Archives are made here by zip; the runs go through
// /bin/sh for their pipes.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>

#include "testing/program_run.h"
#include "testing/terminal_session.h"

namespace tavtest {
namespace {

namespace fs = std::filesystem;

bool Contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

struct StandardInputRuns : ::testing::Test {
  ScratchDirectory dir;
  std::string work, temp, zip;

  void SetUp() override {
    work = dir.File("work");
    temp = dir.File("temp");
    MakeDirectories(work);
    MakeDirectories(temp);
    MakeDirectories(dir.File("tree"));
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + " of the member\n";
    WriteFile(dir.File("tree/a.txt"), text);
    zip = dir.File("a.zip");
    ASSERT_EQ(Shell("cd ../tree && zip -q " + zip + " a.txt").exitCode, 0);
  }

  ProgramCall Call(const std::string& program, std::vector<std::string> arguments) {
    ProgramCall call;
    call.program = program;
    call.arguments = std::move(arguments);
    call.directory = work;
    call.environment = {{"TEMP", temp}, {"PATH", PathWithBuiltPrograms()}};
    call.unset = {"COMSPEC", "TAVENVBLOCK", "TMPDIR"};
    return call;
  }
  // A shell command in the work directory, with the built programs first
  // on PATH; $Z names the zip.
  RunResult Shell(const std::string& command) {
    ProgramCall call = Call("/bin/sh", {"-c", command});
    call.environment["Z"] = zip;
    return RunProgram(call);
  }
  std::vector<std::string> LeftInTemp() {
    std::vector<std::string> left;
    for (auto& e : fs::recursive_directory_iterator(temp)) left.push_back(e.path().string());
    return left;
  }
};

// Both editions take the archive from standard input, report it as
// "standard input" (in --json too) and leave nothing in TEMP.
TEST_F(StandardInputRuns, BothEditionsExtractAndReportStandardInput) {
  for (const char* edition : {"tav", "tavfast"}) {
    fs::remove_all(work);
    MakeDirectories(work);
    RunResult r = Shell(std::string("cat \"$Z\" | ") + edition + " - -x");
    EXPECT_EQ(r.exitCode, 1) << edition << r.out << r.err;
    EXPECT_TRUE(Contains(r.out, "processing file : standard input\n")) << r.out;
    EXPECT_EQ(ReadFile(work + "/a.txt"), ReadFile(dir.File("tree/a.txt"))) << edition;
    EXPECT_EQ(LeftInTemp(), std::vector<std::string>{}) << edition;
    RunResult json = Shell(std::string("cat \"$Z\" | ") + edition + " - -t --json");
    EXPECT_TRUE(Contains(json.out, "{\"path\":\"standard input\",")) << json.out;
    EXPECT_TRUE(Contains(json.out, "\"error_level\":0}")) << json.out;
    EXPECT_EQ(LeftInTemp(), std::vector<std::string>{}) << edition;
  }
}

// Only a first "-" stands for standard input: elsewhere it is a lone
// switch character and changes nothing.
TEST_F(StandardInputRuns, LoneDashElsewhereChangesNothing) {
  RunResult plain = Shell("tav \"$Z\" -l </dev/null");
  RunResult dashed = Shell("tav \"$Z\" - -l - </dev/null");
  EXPECT_EQ(dashed.exitCode, 1);
  EXPECT_EQ(dashed.out, plain.out);
  EXPECT_TRUE(Contains(dashed.out, "processing file : " + zip + "\n")) << dashed.out;
}

TEST_F(StandardInputRuns, TerminalOnStandardInputEndsWithCodeTwo) {
  Terminal t;
  OpenTerminal(t, false);
  int code = RunInSession(t, Call("tav", {"-", "-x"}));
  std::string said = PendingInput(t.master);
  EXPECT_EQ(code, 2) << said;
  EXPECT_TRUE(Contains(said, ":-( standard input is a terminal: pipe an archive into tav -.")) << said;
  EXPECT_EQ(LeftInTemp(), std::vector<std::string>{});
}

// A stream cut short (its writer died), an empty one, and a reader of
// tav's output that goes away: each run ends as it does for a file, and
// the copy is gone.
TEST_F(StandardInputRuns, BrokenStreamsLeaveNothingBehind) {
  struct Case {
    const char* command;
    const char* said;  // in the output; "" when nothing is looked for
  } cases[] = {
      {"(head -c 900 \"$Z\"; kill -KILL $$) | tav - -t", ":-( UNZIP ended with error level"},
      {"tav - -x </dev/null", "file structure  : unknown"},
      {"cat \"$Z\" | tav - -d | head -c 1", ""},
  };
  for (const Case& c : cases) {
    RunResult r = Shell(c.command);
    EXPECT_TRUE(Contains(r.out, c.said)) << c.command << "\n" << r.out << r.err;
    EXPECT_EQ(LeftInTemp(), std::vector<std::string>{}) << c.command;
    EXPECT_TRUE(ListDirectory(work).empty()) << c.command;
  }
}

// SIGTERM while tav waits for more of the stream: the run ends by the
// signal and removes the copy, which was private while it was there.
TEST_F(StandardInputRuns, SignalWhileReadingRemovesTheCopy) {
  RunResult r = Shell(
      "mkfifo f && { tav - -x < f > out.txt & t=$!; } && exec 3> f && head -c 500 \"$Z\" >&3 && "
      "while ! [ -s \"$TEMP\"/tav-*/stdin ]; do :; done; stat -c %a \"$TEMP\"/tav-*/stdin; "
      "kill -TERM $t; wait $t; echo \"status $?\"; rm f out.txt");
  EXPECT_TRUE(Contains(r.out, "600\n")) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "status 143\n")) << r.out << r.err;
  EXPECT_EQ(LeftInTemp(), std::vector<std::string>{});
}

// A stream larger than TEMP's free space: a clear error, code 3, and
// nothing left in TEMP (a small file system of its own, mounted here).
TEST_F(StandardInputRuns, StreamLargerThanTempEndsWithAnError) {
  ASSERT_EQ(mount("tavtest", temp.c_str(), "tmpfs", 0, "size=256k"), 0) << "mounting a tmpfs needs root";
  RunResult r = Shell("head -c 2000000 /dev/urandom | tav - -x");
  EXPECT_EQ(r.exitCode, 3) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, ":-( standard input does not fit into " + temp + "/tav-")) << r.out;
  EXPECT_TRUE(Contains(r.out, ": no room after ")) << r.out;
  std::vector<std::string> left = LeftInTemp();
  EXPECT_EQ(umount(temp.c_str()), 0);
  EXPECT_EQ(left, std::vector<std::string>{});
  EXPECT_TRUE(ListDirectory(work).empty());
}

}  // namespace
}  // namespace tavtest
