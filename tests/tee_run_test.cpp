// Runs of the built tee filter (tavtee): the line rules byte for byte on
// both outputs, and the DOS error numbers of input and output errors.
#include <gtest/gtest.h>

#include "testing/program_run.h"

namespace tavtest {
namespace {

using namespace std::string_literals;

TEST(TeeRun, LinesOnBothOutputs) {
  std::string x300(300, 'x');
  struct Case {
    const char* what;
    std::string input;
    std::string output;
  };
  const Case cases[] = {
      {"empty input", "", ""},
      {"CR LF, last line without end", "a\r\nb", "a\r\nb\r\n"},
      {"input ending with a line end", "a\r\n", "a\r\n"},
      {"lone CR lines", "a\r\rb\r", "a\r\n\r\nb\r\n"},
      {"one empty line", "\r\n", "\r\n"},
      {"300 characters", x300 + "\r\nz", x300.substr(0, 255) + "\r\nz\r\n"},
      {"Ctrl-Z ends the input", "a\r\nb\x1A" "c\r\nd\r\n", "a\r\nb\r\n"},
      {"Ctrl-Z after a line end", "a\r\x1A\n", "a\r\n"},
      {"Ctrl-Z alone", "\x1A", ""},
      {"lone LFs are characters", "a\nb\nc", "a\nb\nc\r\n"},
      {"LF lines form one line, cut at 255", std::string(200, 'y') + "\n" + std::string(200, 'z'),
       std::string(200, 'y') + "\n" + std::string(54, 'z') + "\r\n"},
      {"LF before CR", "\n\r\n", "\n\r\n"},
      {"NUL and high bytes pass", "\0\xFF\x80\r\n"s, "\0\xFF\x80\r\n"s},
      {"a line of exactly 255", std::string(255, 'w') + "\r\n", std::string(255, 'w') + "\r\n"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    WriteFile(dir.File("copy.txt"), "old contents that must go");
    ProgramCall call;
    call.program = "tavtee";
    call.arguments = {"copy.txt", "ignored.txt"};
    call.directory = dir.path;
    call.input = c.input;
    RunResult r = RunProgram(call);
    EXPECT_EQ(r.exitCode, 0) << c.what;
    EXPECT_EQ(r.out, c.output) << c.what;
    EXPECT_EQ(ReadFile(dir.File("copy.txt")), c.output) << c.what;
    EXPECT_EQ(ListDirectory(dir.path), std::vector<std::string>{"copy.txt"}) << c.what;
  }
}

TEST(TeeRun, WithoutFileNameOnlyStandardOutput) {
  ScratchDirectory dir;
  for (auto args : std::vector<std::vector<std::string>>{{}, {""}, {"NUL"}, {"nul:"}}) {
    ProgramCall call;
    call.program = "tavtee";
    call.arguments = args;
    call.directory = dir.path;
    call.input = "one\r\ntwo";
    RunResult r = RunProgram(call);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "one\r\ntwo\r\n");
  }
  EXPECT_EQ(ListDirectory(dir.path), std::vector<std::string>{});
}

TEST(TeeRun, CopyFileInMissingDirectory) {
  ScratchDirectory dir;
  ProgramCall call;
  call.program = "tavtee";
  call.arguments = {"missing/copy.txt"};
  call.directory = dir.path;
  call.input = "never copied\r\n";
  RunResult r = RunProgram(call);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.out, "Runtime error 3.\n");  // nothing of the input
  EXPECT_EQ(ListDirectory(dir.path), std::vector<std::string>{});
}

// Errors on the other streams, set up by the shell.
TEST(TeeRun, InputAndOutputErrors) {
  struct Case {
    const char* what;
    std::string command;
    std::string output;
  };
  std::string tee = "'" + BuiltProgram("tavtee") + "'";
  const Case cases[] = {
      {"standard output full", "printf 'a\\r\\n' | " + tee + " >/dev/full; echo $?", "101\n"},
      {"copy file full", "printf 'a\\r\\nb' | " + tee + " /dev/full; echo $?", "a\r\nRuntime error 101.\n101\n"},
      // the reader has gone before anything is written (it closes its input,
      // then says so through a FIFO that the writer waits on); with the
      // host's usual SIGPIPE, which would otherwise end the filter without a
      // number
      {"reader gone",
       "d=$(mktemp -d) && mkfifo \"$d/gone\" && { read -r _ < \"$d/gone\"; printf 'a\\r\\n'; } | "
       "env --default-signal=PIPE " + tee + " | { exec <&-; echo > \"$d/gone\"; }; echo ${PIPESTATUS[1]}; "
       "rm -r \"$d\"",
       "101\n"},
      {"input is a directory", tee + " < /; echo $?", "Runtime error 100.\n100\n"},
      {"input closed", tee + " <&-; echo $?", "Runtime error 103.\n103\n"},
      {"copy file is a directory", "echo a | " + tee + " /; echo $?", "Runtime error 5.\n5\n"},
  };
  for (const Case& c : cases) {
    ProgramCall call;
    call.program = "/bin/bash";
    call.arguments = {"-c", c.command};
    RunResult r = RunProgram(call);
    EXPECT_EQ(r.out, c.output) << c.what;
  }
}

}  // namespace
}  // namespace tavtest
