#include "platform/child_process.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/forked_task.h"
#include "platform/posix/posix_internal.h"
#include "platform/termination_signals.h"
#include "testing/scratch_directory.h"

namespace tav {
namespace {

TEST(SplitArguments, BlanksAndQuotes) {
  struct Case {
    const char* text;
    std::vector<std::string> arguments;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"a b  c", {"a", "b", "c"}},
      {" -x  t1.doc ", {"-x", "t1.doc"}},
      {"\"My Archive.zip\" -d", {"My Archive.zip", "-d"}},
      {"pre\"fix part\"post", {"prefix partpost"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"\"\"", {""}},
      {"a \"\" b", {"a", "", "b"}},
      {"\"open end", {"open end"}},
      {"a|b%c", {"a|b%c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitArguments(c.text), c.arguments) << c.text;
}

TEST(RunChildProgram, ExitStatusSignalAndFailure) {
  EXPECT_EQ(RunChildProgram("/bin/sh", {"-c", "exit 3"}), 3);
  EXPECT_EQ(RunChildProgram("/bin/sh", {"-c", "kill -9 $$"}), 128 + SIGKILL);
  EXPECT_EQ(RunChildProgram("/no/such/program", {}), -1);
  EXPECT_EQ(LastDosError(), kDosFileNotFound);
}

TEST(RunChildProgram, AFileThatIsNoProgramIsRefused) {
  tavtest::UnitScratch scratch;
  struct Case {
    const char* name;
    const char* content;
    mode_t mode;
  } cases[] = {
      {"plain.txt", "not a program\n", 0644},   // not executable
      {"garbage", "\x01\x02 no format\n", 0755},  // executable, of no format the host runs
  };
  for (const Case& c : cases) {
    std::string path = scratch / c.name;
    HostFile file = CreateHostFile(path);
    ASSERT_NE(file, kNoHostFile);
    WriteHostFile(file, c.content, static_cast<long>(std::string(c.content).size()));
    CloseHostFile(file);
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    EXPECT_EQ(RunChildProgram(path, {}), -1) << c.name;
    EXPECT_EQ(LastDosError(), kDosAccessDenied) << c.name;
  }
}

TEST(RunChildProgram, ArgumentsEnvironmentAndRedirection) {
  tavtest::UnitScratch scratch;
  std::string out = scratch / "out.txt";
  HostFile file = CreateHostFile(out);
  ASSERT_NE(file, kNoHostFile);
  ChildSetup setup;
  setup.Output = file;
  setup.OwnEnvironment = true;
  setup.Environment = {"ONLY=this one"};
  int status = RunChildProgram("/bin/sh", {"-c", "printf '%s|' \"$1\" \"$ONLY\" \"$HOME\"", "sh", "a b"}, setup);
  CloseHostFile(file);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(tavtest::ReadBytes(out), "a b|this one||");
}

TEST(RunChildProgram, ChildGetsDefaultBreakHandlingWhileWeIgnore) {
  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before;
  sigaction(SIGINT, &ignore, &before);
  // An ignored SIGINT would be inherited by exec; the child must not keep it.
  EXPECT_EQ(RunChildProgram("/bin/sh", {"-c", "kill -INT $$; exit 0"}), 128 + SIGINT);
  struct sigaction after;
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
  sigaction(SIGINT, &before, nullptr);
}

// The copy reports the interpreter's status before it ends; one that ends
// otherwise gives the status of its end. Either way it is waited for.
std::string copyFile;

void NoteCopy() {
  std::ofstream(copyFile) << getpid();
}
int ReturnsThree(const std::vector<std::string>&) { return NoteCopy(), 3; }
int ReturnsMore(const std::vector<std::string>&) { return NoteCopy(), 256 + 44; }
int EndsWithFour(const std::vector<std::string>&) { return NoteCopy(), _exit(4), 0; }
int IsKilled(const std::vector<std::string>&) { return NoteCopy(), raise(SIGKILL), 0; }

TEST(RunBuiltInInterpreter, TheInterpretersStatusOrTheCopysEndAndTheCopyIsWaitedFor) {
  tavtest::UnitScratch scratch;
  copyFile = scratch / "copy.txt";
  struct Case {
    BuiltInInterpreter interpreter;
    int status;
  } cases[] = {{ReturnsThree, 3}, {ReturnsMore, 44}, {EndsWithFour, 4}, {IsKilled, 128 + SIGKILL}};
  for (const Case& c : cases) {
    EXPECT_EQ(RunBuiltInInterpreter(c.interpreter, "/bin/tavcmd", "call X.BAT"), c.status) << c.status;
    ReapEndingCopy();
    const pid_t copy = std::stoi(tavtest::ReadBytes(copyFile));
    // neither running nor a zombie
    EXPECT_NE(kill(copy, 0), 0) << c.status;
    EXPECT_EQ(errno, ESRCH) << c.status;
  }
}

// A copy that goes on a while after its report, and leaves a mark at its
// end: the running program must not end before it, by exit or by a
// termination signal.
std::string markFile;

int ReportsAndLingers(const std::vector<std::string>&) {
  ReportCopyStatus(5);
  usleep(200000);
  std::ofstream(markFile) << "ended";
  return 5;
}

TEST(RunBuiltInInterpreter, TheProgramEndsAfterTheCopyThatReported) {
  tavtest::UnitScratch scratch;
  markFile = scratch / "mark.txt";
  for (bool bySignal : {false, true}) {
    std::remove(markFile.c_str());
    pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
      const int status = RunBuiltInInterpreter(ReportsAndLingers, "/bin/tavcmd", "call X.BAT");
      if (status != 5) _exit(1);
      if (bySignal) EndBySignal(SIGTERM);
      std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    EXPECT_EQ(bySignal ? WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM : WIFEXITED(status) && WEXITSTATUS(status) == 0,
              true)
        << bySignal;
    EXPECT_EQ(tavtest::ReadBytes(markFile), "ended") << bySignal;
  }
}

#ifdef __linux__
// The interpreter's copy may be held to one processor while its parent
// waits; what it starts must not be: an unarchiver that uses many
// processors would use one.
std::string processorsFile;

int ProcessorCount() {
  cpu_set_t own;
  return sched_getaffinity(0, sizeof own, &own) == 0 ? CPU_COUNT(&own) : -1;
}

// The processors of a program it starts go to processorsFile; the result
// is the number a task of its own may use.
int StartProgramAndTask(const std::vector<std::string>&) {
  HostFile out = CreateHostFile(processorsFile);
  ChildSetup setup;
  setup.Output = out;
  int status = RunChildProgram("/bin/sh", {"-c", "grep Cpus_allowed_list: /proc/self/status"}, setup);
  CloseHostFile(out);
  if (status != 0) return 255;
  return WaitForTask(StartForkedTask([] { return ProcessorCount(); }, {}));
}

std::string OwnProcessorLine() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Cpus_allowed_list:", 0) == 0) return line + "\n";
  return "";
}

TEST(RunBuiltInInterpreter, ProgramsAndTasksOfTheCopyGetEveryProcessor) {
  tavtest::UnitScratch scratch;
  processorsFile = scratch / "processors.txt";
  const std::string before = OwnProcessorLine();
  ASSERT_FALSE(before.empty());
  const int count = ProcessorCount();
  EXPECT_EQ(RunBuiltInInterpreter(StartProgramAndTask, "/bin/tavcmd", "call X.BAT"), count & 0xFF);
  EXPECT_EQ(tavtest::ReadBytes(processorsFile), before);
  // and the running program has them all back
  EXPECT_EQ(OwnProcessorLine(), before);
}
#endif

}  // namespace
}  // namespace tav

namespace tav {
namespace {

TEST(ChildPipe, TwoChildrenSideBySide) {
  tavtest::UnitScratch scratch;
  HostFile readEnd, writeEnd;
  ASSERT_TRUE(MakeHostPipe(readEnd, writeEnd));
  HostFile out = CreateHostFile(scratch / "out.txt");
  ChildSetup left;
  left.Output = writeEnd;
  ChildSetup right;
  right.Input = readEnd;
  right.Output = out;
  ChildProcess a, b;
  ASSERT_TRUE(StartChildProgram("/bin/sh", {"-c", "echo one; echo two"}, left, a));
  ASSERT_TRUE(StartChildProgram("/bin/sh", {"-c", "tr a-z A-Z; exit 4"}, right, b));
  // Our ends go, or the reader would never see the end of its input.
  CloseHostFile(writeEnd);
  CloseHostFile(readEnd);
  EXPECT_EQ(WaitChildProgram(a), 0);
  EXPECT_EQ(WaitChildProgram(b), 4);
  CloseHostFile(out);
  EXPECT_EQ(tavtest::ReadBytes(scratch / "out.txt"), "ONE\nTWO\n");
  ChildProcess none;
  EXPECT_EQ(WaitChildProgram(none), -1);
}

}  // namespace
}  // namespace tav
