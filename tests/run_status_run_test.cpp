// Runs of --status: an exit code that says whether the run worked, for
// every kind of failure, with the default configuration beside the built
// programs and archives made here by zip and tar. Without it the DOS codes
// stand, which count the files found.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "testing/program_run.h"

namespace tavtest {
namespace {

// The call run with TEMP a file system of 64 KiB that has only freePages
// pages of 4 KiB left, mounted for the run alone: in a mount namespace of
// its own (as root; anyone else in a user namespace too), so that the test
// needs no mount of the machine's and works for every user. A read-only
// directory would not do: it stops no root.
ProgramCall InFullTemp(ProgramCall call, int freePages, const std::string& temp) {
  std::string program = call.program.find('/') == std::string::npos ? BuiltProgram(call.program) : call.program;
  std::vector<std::string> arguments = {geteuid() == 0 ? "-m" : "-rm", "--", "/bin/sh", "-c",
                                        "mkdir -p \"$TEMP\" && mount -t tmpfs -o size=64k,mode=0777 tmpfs \"$TEMP\" && "
                                        "head -c " + std::to_string((16 - freePages) * 4096) +
                                            " /dev/zero > \"$TEMP/fill\" && exec \"$@\"",
                                        "sh", program};
  arguments.insert(arguments.end(), call.arguments.begin(), call.arguments.end());
  call.program = "/usr/bin/unshare";
  call.arguments = arguments;
  call.environment["TEMP"] = temp;
  return call;
}

TEST(RunStatus, EveryKindOfFailure) {
  if (!ToolsOnPath({"zip", "tar", "unshare", "mount"})) return;
  ScratchDirectory dir;
  const std::string work = dir.File("work");
  MakeDirectories(work + "/tree");
  // Bytes that do not compress, so that a cut archive is cut in its data.
  std::string bytes;
  for (unsigned x = 1; bytes.size() < 4000;) bytes += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  WriteFile(work + "/tree/a.txt", bytes);
  WriteFile(work + "/notes.txt", "no archive\n");
  WriteFile(work + "/a-file", "plain\n");
  ASSERT_EQ(RunShell("cd tree && zip -q ../good.zip a.txt && cp ../good.zip ../other.zip && "
                     "head -c 200 ../good.zip > ../cut.zip && tar -cf ../good.tar a.txt && "
                     "head -c 1500 ../good.tar > ../cut.tar",
                     work)
                .exitCode,
            0);
  struct Case {
    std::vector<std::string> words;
    int dos, status;
    std::string path = "";  // PATH of the run; empty: the usual one
    int freePages = -1;     // TEMP a small file system with that many 4 KiB pages free; -1: the usual one
    std::string input = "";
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
      // Temporary files that cannot be written: the script, the list of the
      // files found, the copy of standard input.
      {{"good.zip", "-t"}, 1, 1, "", 6},
      {{"good.zip", "-t"}, 3, 1, "", 0},
      {{"-", "-t"}, 3, 1, "", 1, ReadFile(work + "/good.zip")},
  };
  for (const Case& c : cases) {
    for (auto [program, status] : {std::pair{"tav", false}, {"tav", true}, {"tavfast", false}, {"tavfast", true}}) {
      ProgramCall call = TavCall(c.words, work);
      call.program = program;
      if (status) call.arguments.push_back("--status");
      if (!c.path.empty()) call.environment["PATH"] = c.path;
      call.input = c.input;
      if (c.freePages >= 0) call = InFullTemp(call, c.freePages, dir.File("full-temp"));
      RunResult r = RunProgram(call);
      std::string shown = std::string(program) + " ";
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

// Ctrl-C while the unarchiver runs: the terminal sends SIGINT to the whole
// foreground group, tav, its interpreter and the unarchiver. Here the
// unarchiver (a stand-in for unzip, first on PATH) sends it to its group
// itself, and tav runs in a session of its own, so that the signal comes at
// a known moment and reaches nothing of the test.
TEST(RunStatus, CtrlCWhileTheUnarchiverRuns) {
  if (!ToolsOnPath({"zip", "setsid"})) return;
  ScratchDirectory dir;
  const std::string work = dir.File("work"), bin = dir.File("bin");
  MakeDirectories(work);
  MakeDirectories(bin);
  WriteFile(work + "/a.txt", "text\n");
  ASSERT_EQ(RunShell("zip -q a.zip a.txt && cp a.zip b.zip", work).exitCode, 0);
  WriteFile(bin + "/unzip", "#!/bin/sh\necho run >> '" + dir.File("runs") + "'\nkill -INT 0\nsleep 30\n");
  chmod((bin + "/unzip").c_str(), 0755);
  for (const char* program : {"tav", "tavfast"}) {
    for (bool status : {false, true}) {
      ProgramCall call = TavCall({BuiltProgram(program), "a.zip", "b.zip", "-x", "-Wout"}, work);
      call.program = "/usr/bin/setsid";
      if (status) call.arguments.push_back("--status");
      call.environment["PATH"] = bin + ":" + PathWithBuiltPrograms();
      RunResult r = RunProgram(call);
      EXPECT_EQ(r.exitCode, 77) << program << (status ? " --status\n" : "\n") << r.out << r.err;
      EXPECT_EQ(Lines(r.out).back(), ":-( TAV aborted by user.") << r.out;
    }
  }
  // The run stopped before the second archive each time.
  EXPECT_EQ(ReadFile(dir.File("runs")), "run\nrun\nrun\nrun\n");
}

}  // namespace
}  // namespace tavtest
