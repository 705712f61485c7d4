#include "platform/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>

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
