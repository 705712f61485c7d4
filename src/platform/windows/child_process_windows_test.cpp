// Children on Windows: CreateProcess with the command line handed over
// unchanged, cmd.exe for "/c" lines, exit codes and the environment.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/child_process.h"
#include "platform/environment.h"
#include "platform/program_search.h"
#include "testing/scratch_directory.h"

namespace tav {
namespace {

std::string Interpreter() { return FindHostProgram("cmd", TrimmedEnvironmentValue("PATH")); }

TEST(WindowsChildProcess, InterpreterLinesAndExitCodes) {
  tavtest::UnitScratch scratch;
  std::string cmd = Interpreter();
  ASSERT_FALSE(cmd.empty());
  EXPECT_EQ(RunInterpreterCommand(cmd, "exit 7"), 7);
  // Quotes at the start of the text reach cmd.exe's parser as written.
  std::string out = scratch / "out put.txt";
  EXPECT_EQ(RunInterpreterCommand(cmd, "\"" + cmd + "\" /c echo one> \"" + out + "\""), 0);
  EXPECT_EQ(tavtest::ReadBytes(out), "one\r\n");
  EXPECT_EQ(RunChildCommandLine(cmd, "/c exit 3"), 3);
  EXPECT_EQ(RunChildProgram(scratch / "missing.exe", {}), -1);
  EXPECT_EQ(LastDosError(), kDosFileNotFound);
  EXPECT_TRUE(IsBreakKeyStatus(static_cast<int>(STATUS_CONTROL_C_EXIT)));
  EXPECT_FALSE(IsBreakKeyStatus(130));
}

TEST(WindowsChildProcess, StandardFilesAndEnvironment) {
  tavtest::UnitScratch scratch;
  std::string cmd = Interpreter();
  ASSERT_TRUE(SetEnvironmentValue("TAV_CHILD_TEST", "a b%c"));
  ChildSetup setup;
  setup.Output = CreateHostFile(scratch / "o.txt");
  ASSERT_NE(setup.Output, kNoHostFile);
  EXPECT_EQ(RunChildProgram(cmd, {"/c", "echo", "[%TAV_CHILD_TEST%]"}, setup), 0);
  CloseHostFile(setup.Output);
  EXPECT_EQ(tavtest::ReadBytes(scratch / "o.txt"), "[a b%c]\r\n");

  ChildSetup own;
  own.OwnEnvironment = true;
  own.Environment = {"TAV_ONLY=1", "SystemRoot=" + TrimmedEnvironmentValue("SystemRoot")};
  own.Output = CreateHostFile(scratch / "e.txt");
  RunChildProgram(cmd, {"/c", "echo", "%TAV_ONLY%%TAV_CHILD_TEST%"}, own);
  CloseHostFile(own.Output);
  EXPECT_EQ(tavtest::ReadBytes(scratch / "e.txt"), "1%TAV_CHILD_TEST%\r\n");
  UnsetEnvironmentValue("TAV_CHILD_TEST");
  EXPECT_FALSE(GetEnvironmentValue("TAV_CHILD_TEST"));
  for (const std::string& entry : EnvironmentEntries()) EXPECT_NE(entry[0], '=') << entry;
}

TEST(WindowsChildProcess, PipeEndsCarryBytes) {
  HostFile readEnd, writeEnd;
  ASSERT_TRUE(MakeHostPipe(readEnd, writeEnd));
  EXPECT_EQ(WriteHostFile(writeEnd, "abc", 3), 3);
  CloseHostFile(writeEnd);
  char buffer[8];
  EXPECT_EQ(ReadHostFile(readEnd, buffer, sizeof buffer), 3);
  CloseHostFile(readEnd);
}

}  // namespace
}  // namespace tav
