// Runs of --status: an exit code that says whether the run worked, for
// every kind of failure, with the default configuration beside the built
// programs and archives made here by zip and tar. Without it the DOS codes
// stand, which count the files found.
#include <gtest/gtest.h>

#include "testing/program_run.h"

namespace tavtest {
namespace {

TEST(RunStatus, EveryKindOfFailure) {
  if (!ToolsOnPath({"zip", "tar"})) return;
  ScratchDirectory dir;
  const std::string work = dir.File("work");
  MakeDirectories(work + "/tree");
  // Bytes that do not compress, so that a cut archive is cut in its data.
  std::string bytes;
  for (unsigned x = 1; bytes.size() < 4000;) bytes += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  WriteFile(work + "/tree/a.txt", bytes);
  WriteFile(work + "/notes.txt", "no archive\n");
  WriteFile(work + "/a-file", "plain\n");
  ProgramCall make;
  make.program = "/bin/sh";
  make.arguments = {"-c", "cd tree && zip -q ../good.zip a.txt && cp ../good.zip ../other.zip && "
                          "head -c 200 ../good.zip > ../cut.zip && tar -cf ../good.tar a.txt && "
                          "head -c 1500 ../good.tar > ../cut.tar"};
  make.directory = work;
  ASSERT_EQ(RunProgram(make).exitCode, 0);
  struct Case {
    std::vector<std::string> words;
    int dos, status;
    std::string path = "";  // PATH of the run; empty: the usual one
  } cases[] = {
      {{"good.zip", "-x", "-Wout1"}, 1, 0},
      {{"good.zip", "other.zip", "-t"}, 0, 0},
      {{"good.zip", "-i"}, 1, 0},
      {{"good.zip", "notes.txt", "-i"}, 0, 1},       // one file not identified
      {{"notes.txt"}, 1, 1},
      {{"cut.zip", "-x", "-Wout2"}, 1, 1},           // an error level
      {{"good.zip", "cut.zip", "-t"}, 0, 1},
      {{"cut.tar", "-x", "--fresh", "-Wout3"}, 1, 1}, // kept in the private directory
      {{"good.zip", "-x", "-Wa-file/out"}, 1, 1},     // an output path not made
      {{"good.zip", "-x", "--fresh", "-Wa-file/out"}, 1, 1},
      {{"good.zip", "-x", "-Wout4"}, 1, 1, TAV_BIN_DIR},  // unzip missing
      {{"good.zip", "-z"}, 2, 2},
      {{"missing.zip", "-x"}, 3, 3},
  };
  for (const Case& c : cases) {
    for (bool status : {false, true}) {
      ProgramCall call = TavCall(c.words, work);
      if (status) call.arguments.push_back("--status");
      if (!c.path.empty()) call.environment["PATH"] = c.path;
      RunResult r = RunProgram(call);
      std::string shown;
      for (const std::string& w : call.arguments) shown += w + " ";
      EXPECT_EQ(r.exitCode, status ? c.status : c.dos) << shown << r.out << r.err;
    }
  }
  // tavfast has it too.
  ProgramCall fast = TavCall({"good.zip", "notes.txt", "-i", "--status"}, work);
  fast.program = "tavfast";
  EXPECT_EQ(RunProgram(fast).exitCode, 1);
  fast.arguments = {"good.zip", "-t", "--status"};
  EXPECT_EQ(RunProgram(fast).exitCode, 0);
}

}  // namespace
}  // namespace tavtest
