#include "process/program_runner.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/dos_shell.h"
#include "platform/environment.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "testing/scratch_directory.h"

namespace tav {
namespace {

using tavtest::UnitScratch;

// Keeps the environment variables that start-up reads.
class ProgramRunnerTest : public ::testing::Test {
 protected:
  // The old values are saved before TEMP and TAV_RECORD_FILE are pointed into the scratch
  // directory.
  void SetUp() override {
    for (const char* name : {"COMSPEC", "PATH", "TEMP", "TAV_RECORD_FILE", "TAV_RECORD_WAIT", "TAV_RECORD_ON_BREAK"})
      saved.emplace_back(name, GetEnvironmentValue(name));
    SetEnvironmentValue("TEMP", scratch.path);
    SetEnvironmentValue("TAV_RECORD_FILE", scratch / "recorded.txt");
  }
  void TearDown() override {
    // Comes before the variables are restored and before the scratch directory, a member, is
    // destroyed.
    RemoveTempDir();
    for (auto& [name, value] : saved) {
      if (value) SetEnvironmentValue(name, *value);
      else UnsetEnvironmentValue(name);
    }
  }
  // Returns the recorded lines and deletes the file, so each call sees only the runs since the one
  // before.
  std::vector<std::string> Recorded() {
    std::vector<std::string> lines;
    std::string all = tavtest::ReadBytes(scratch / "recorded.txt");
    std::size_t pos = 0;
    for (std::size_t nl; (nl = all.find('\n', pos)) != std::string::npos; pos = nl + 1)
      lines.push_back(all.substr(pos, nl - pos));
    std::remove((scratch / "recorded.txt").c_str());
    return lines;
  }
  // An empty optional stands for a variable that was not set, which TearDown unsets again.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
  UnitScratch scratch;
};

TEST_F(ProgramRunnerTest, StartUpValues) {
  // The outer blanks must go, while the one inside "my shell" belongs to the path.
  SetEnvironmentValue("COMSPEC", "  /opt/my shell/cmd  ");
  SetEnvironmentValue("PATH", " /bin:/my tools ");
  StartProgramRunner();
  EXPECT_EQ(CommandInterpreter, "/opt/my shell/cmd");
  EXPECT_EQ(SearchPath, "/bin:/my tools");
  // With position 0, rfind tests only whether TempDir begins with the scratch path.
  EXPECT_EQ(TempDir.rfind(scratch.path, 0), 0u) << TempDir;
  EXPECT_EQ(TempDir.back(), '/');
  EXPECT_FALSE(SwapAllowed);
  // A copy, so the check after removal does not rely on what TempDir holds by then.
  std::string made(TempDir);
  RemoveTempDir();
  EXPECT_FALSE(tavtest::Exists(made));

  UnsetEnvironmentValue("COMSPEC");
  StartProgramRunner();
  // The default lies beside the running program, which here is the test itself.
  std::string program = HostProgramPath();
  EXPECT_EQ(CommandInterpreter, program.substr(0, program.rfind('/') + 1) + "tavcmd");
}

TEST_F(ProgramRunnerTest, FindProgramLeavesPathOrBareName) {
  tavtest::MakeDirectories(scratch / "bin");
  tavtest::WriteBytes(scratch / "bin/unarj", "#!/bin/sh\n");
  chmod((scratch / "bin/unarj").c_str(), 0755);
  tavtest::WriteBytes(scratch / "bin/GO.BTM", "x");
  tavtest::WriteBytes(scratch / "bin/go.bat", "x");
  SetEnvironmentValue("PATH", scratch / "bin");
  StartProgramRunner();
  EXPECT_EQ(FindProgram("UNARJ"), scratch / "bin/unarj");
  EXPECT_EQ(FindProgram("/somewhere/else/MISSING"), std::nullopt);
  EXPECT_FALSE(Is4DosLoaded());
  EXPECT_EQ(FindProgram("GO"), scratch / "bin/go.bat");
  Set4DosForTests(true);
  EXPECT_TRUE(Is4DosLoaded());
  EXPECT_EQ(FindProgram("GO"), scratch / "bin/GO.BTM");
  Set4DosForTests(false);
}

TEST_F(ProgramRunnerTest, LongPathAndInterpreterAreUsedWhole) {
  // A PATH of 300 characters whose last directory holds the program, and an
  // interpreter whose own path passes 255 characters.
  std::string deep = scratch.path;
  while (deep.size() < 280) deep += std::string(40, 'd') + "/";
  tavtest::MakeDirectories(deep);
  tavtest::WriteBytes(deep + "unlzx", "#!/bin/sh\n");
  chmod((deep + "unlzx").c_str(), 0755);
  std::string path;
  for (int i = 0; path.size() < 300; ++i) path += "/no/such/dir" + std::to_string(i) + ":";
  SetEnvironmentValue("PATH", path + deep);
  std::string shell = deep + "cmd";
  ASSERT_EQ(symlink(TAV_TEST_RECORDER, shell.c_str()), 0);
  SetEnvironmentValue("COMSPEC", shell);
  StartProgramRunner();
  EXPECT_EQ(SearchPath, path + deep);
  EXPECT_EQ(CommandInterpreter, shell);
  EXPECT_EQ(FindProgram("UNLZX"), deep + "unlzx");
  RunCommand("dir");
  EXPECT_EQ(Recorded(), (std::vector<std::string>{shell, "/c", "dir ", "--"}));
}

TEST_F(ProgramRunnerTest, PlanCommandSendsBareWordsToTheInterpreter) {
  StartProgramRunner();
  // Set after start-up, which would overwrite it from COMSPEC.
  CommandInterpreter = "/x/tavcmd";
  struct Case {
    const char* line;
    const char* program;
    const char* arguments;
  } cases[] = {
      {"call /tmp/QX$0000B.BAT", "/x/tavcmd", "/c call /tmp/QX$0000B.BAT"},
      {"dir", "/x/tavcmd", "/c dir "},
      {"  dir  ", "/x/tavcmd", "/c dir "},
      {"/bin/X.EXE a b", "/bin/X.EXE", "a b"},
      {"unzip.sh", "unzip.sh", ""},
      {"call \"/my dir/QX$00001.BAT\"", "/x/tavcmd", "/c call \"/my dir/QX$00001.BAT\""},
  };
  for (const Case& c : cases) {
    // Only a dot in the first word counts: "call /tmp/QX$0000B.BAT" still goes to the interpreter.
    // A word alone keeps the blank that joins it to its empty rest, hence "/c dir ".
    CommandStart start = PlanCommand(c.line);
    EXPECT_EQ(start.Program, c.program) << c.line;
    EXPECT_EQ(start.Arguments, c.arguments) << c.line;
  }
}

TEST_F(ProgramRunnerTest, RunCommandStartsTheInterpreterOrTheProgram) {
  StartProgramRunner();
  CommandInterpreter = TAV_TEST_RECORDER;
  RunCommand("call X.BAT");
  // Everything after "/c" reaches the interpreter as a single argument.
  EXPECT_EQ(Recorded(), (std::vector<std::string>{TAV_TEST_RECORDER, "/c", "call X.BAT", "--"}));
  RunCommand("dir");
  EXPECT_EQ(Recorded(), (std::vector<std::string>{TAV_TEST_RECORDER, "/c", "dir ", "--"}));
  // The command line after "/c" keeps its quotes for the interpreter.
  RunCommand("call \"/my dir/X.BAT\"");
  EXPECT_EQ(Recorded(), (std::vector<std::string>{TAV_TEST_RECORDER, "/c", "call \"/my dir/X.BAT\"", "--"}));

  // A first word with a dot is started directly, its arguments split.
  std::string direct = scratch / "rec.exe";
  // The name rec.exe has a dot, so the recorder is started without an interpreter.
  ASSERT_EQ(symlink(TAV_TEST_RECORDER, direct.c_str()), 0);
  RunCommand(direct + " -x \"My Archive.zip\"  t1.doc");
  // The quotes are gone, the quoted blank is kept, and the two blanks before t1.doc separate only
  // once.
  EXPECT_EQ(Recorded(), (std::vector<std::string>{direct, "-x", "My Archive.zip", "t1.doc", "--"}));

  // Nothing to start: no interpreter, a missing program.
  CommandInterpreter.clear();
  RunCommand("dir");
  RunCommand("/no/such.exe a");
  // The last call of Recorded deleted the file, so its absence proves that neither command started
  // the recorder.
  EXPECT_FALSE(tavtest::Exists(scratch / "recorded.txt"));
}

TEST_F(ProgramRunnerTest, BareInterpreterNameIsNeverTakenFromTheCurrentDirectory) {
  StartProgramRunner();
  tavtest::MakeDirectories(scratch / "bin");
  // The current directory belongs to the whole process and is put back at the end.
  std::string before = CurrentHostDirectory();
  ASSERT_EQ(chdir(scratch.path.c_str()), 0);
  ASSERT_EQ(symlink(TAV_TEST_RECORDER, (scratch / "myshell").c_str()), 0);
  CommandInterpreter = "myshell";
  // This directory has no myshell yet, so the only one is in the current directory.
  SearchPath = scratch / "bin";
  RunCommand("dir");
  EXPECT_FALSE(tavtest::Exists(scratch / "recorded.txt"));  // the planted one did not run
  // With the same name on the search path the command runs, so the first refusal was about the
  // place and not the name.
  ASSERT_EQ(symlink(TAV_TEST_RECORDER, (scratch / "bin/myshell").c_str()), 0);
  RunCommand("dir");
  EXPECT_EQ(Recorded(), (std::vector<std::string>{scratch / "bin/myshell", "/c", "dir ", "--"}));
  ASSERT_EQ(chdir(before.c_str()), 0);
}

TEST_F(ProgramRunnerTest, BreakSetsOnlyTheFlag) {
  struct sigaction mine{};
  // A handler of our own, so the end of the test can tell that RemoveBreakHooks put back exactly
  // what was there before.
  mine.sa_handler = [](int) {};
  struct sigaction before;
  sigaction(SIGINT, &mine, &before);

  InstallBreakHooks();
  EXPECT_FALSE(BreakPressed());
  raise(SIGINT);
  EXPECT_TRUE(BreakPressed());
  EXPECT_EQ(BreakFlag(), 1);
  // Installing again clears the flag that the first signal left.
  InstallBreakHooks();
  EXPECT_FALSE(BreakPressed());
  // SIGQUIT counts as a break key like SIGINT.
  raise(SIGQUIT);
  EXPECT_TRUE(BreakPressed());
  RemoveBreakHooks();
  EXPECT_FALSE(BreakPressed());

  struct sigaction after;
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, mine.sa_handler);
  sigaction(SIGINT, &before, nullptr);
}

// A Ctrl-C while a child runs goes to the child; our own hooks ignore it.
// Only a child that the signal ended (the interpreter answered Y and ended
// itself by SIGINT) raises the flag; one that caught it and exited with
// status 130 does not.
TEST_F(ProgramRunnerTest, BreakDuringAChildReachesTheChildOnly) {
  struct Case {
    const char* onBreak;  // the recorder's exit status on SIGINT; "" to end by it
    bool flag;
  } cases[] = {{"130", false}, {"", true}};
  for (const Case& c : cases) {
    StartProgramRunner();
    CommandInterpreter = TAV_TEST_RECORDER;
    // The child writes its number into a FIFO: reading it waits until the
    // child is there.
    std::string ready = scratch / "ready";
    // The FIFO of the previous round is still there, and mkfifo fails on an existing name.
    std::remove(ready.c_str());
    ASSERT_EQ(mkfifo(ready.c_str(), 0600), 0);
    SetEnvironmentValue("TAV_RECORD_WAIT", ready);
    if (*c.onBreak) SetEnvironmentValue("TAV_RECORD_ON_BREAK", c.onBreak);
    else UnsetEnvironmentValue("TAV_RECORD_ON_BREAK");
    InstallBreakHooks();
    // As a Ctrl-C on the terminal does: the signal goes to us and to the child.
    std::thread breaker([&] {
      // The read returns only after the child has opened the FIFO, written its number and closed
      // it, so the signals cannot come before the child exists.
      pid_t child = static_cast<pid_t>(std::stol(tavtest::ReadBytes(ready)));
      kill(getpid(), SIGINT);
      kill(child, SIGINT);
    });
    auto started = std::chrono::steady_clock::now();
    RunCommand("wait");
    // Joined before the checks, as the thread uses variables of this round.
    breaker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(BreakPressed(), c.flag) << c.onBreak;
    std::vector<std::string> lines = Recorded();
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "done"), lines.end());  // the child ended on the signal
    // Clears the flag, which the second round leaves set, so that only the next signal can account
    // for it.
    InstallBreakHooks();
    raise(SIGINT);  // our hooks are back
    EXPECT_TRUE(BreakPressed());
    RemoveBreakHooks();
    // Each round makes a temporary directory at start-up, and TearDown would remove only the last.
    RemoveTempDir();
  }
  UnsetEnvironmentValue("TAV_RECORD_ON_BREAK");
}

}  // namespace
}  // namespace tav
