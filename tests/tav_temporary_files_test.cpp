// Runs of the built tav: whatever the termination code, nothing of a run is
// left in the temporary directory, and runs at the same time keep apart.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testing/program_run.h"

namespace tavtest {
namespace {

struct TempRun {
  ScratchDirectory work;  // the current directory of the run
  ScratchDirectory temp;  // TEMP
  RunResult Tav(std::vector<std::string> arguments) {
    ProgramCall call;
    call.program = "tav";
    call.arguments = std::move(arguments);
    call.directory = work.path;
    call.environment["TEMP"] = temp.path;
    return RunProgram(call);
  }
};

TEST(TavTemporaryFiles, NothingLeftWhateverTheCode) {
  struct Case {
    std::vector<std::string> arguments;
    int code;  // -1: any code of a run that found files
  } cases[] = {
      {{}, 63},
      {{"a.zip", "-k"}, 2},
      {{"missing.zip"}, 3},
      {{"nodir"}, 3},
      {{"A.ZIP"}, -1},
      {{"*.zip"}, -1},
      {{"a.zip,b.zip", "-x"}, -1},
  };
  for (const Case& c : cases) {
    TempRun run;
    WriteFile(run.work.File("a.zip"), "PK\x03\x04");
    WriteFile(run.work.File("b.zip"), "PK\x03\x04");
    RunResult r = run.Tav(c.arguments);
    std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
    if (c.code >= 0) EXPECT_EQ(r.exitCode, c.code) << shown << "\n" << r.out;
    else EXPECT_NE(r.exitCode, 3) << shown << "\n" << r.out;
    EXPECT_EQ(ListDirectory(run.temp.path), std::vector<std::string>{}) << shown;
    EXPECT_EQ(ListDirectory(run.work.path), (std::vector<std::string>{"a.zip", "b.zip"})) << shown;
  }
}

TEST(TavTemporaryFiles, NoArchivesMessage) {
  TempRun run;
  RunResult r = run.Tav({"missing.zip"});
  EXPECT_EQ(r.exitCode, 3);
  std::vector<std::string> lines = Lines(r.out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], ":-( no archived files found.");
  EXPECT_EQ(lines.back(), "    not found: missing.zip");
}

TEST(TavTemporaryFiles, TwoRunsAtTheSameMomentKeepApart) {
  TempRun run;
  for (int i = 0; i < 300; ++i) WriteFile(run.work.File("f" + std::to_string(i) + ".zip"), "PK");
  ProgramCall call;
  call.program = "/bin/sh";
  call.directory = run.work.path;
  call.environment["TEMP"] = run.temp.path;
  call.environment["TAV"] = BuiltProgram("tav");
  call.arguments = {"-c",
                    "\"$TAV\" '*.zip' >one.out & a=$!; \"$TAV\" '*.zip' >two.out & b=$!; "
                    "wait $a; x=$?; wait $b; y=$?; rm -f one.out two.out; echo $x $y"};
  for (int round = 0; round < 5; ++round) {
    RunResult r = RunProgram(call);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> codes = Lines(r.out);
    ASSERT_EQ(codes.size(), 1u);
    std::string first = codes[0].substr(0, codes[0].find(' '));
    EXPECT_NE(first, "3") << codes[0];
    EXPECT_EQ(codes[0], first + " " + first);
    EXPECT_EQ(ListDirectory(run.temp.path), std::vector<std::string>{});
  }
}

// A directory of at least length characters below base, made of nested
// directories of 60-character names.
std::string DeepDirectory(const std::string& base, std::size_t length) {
  std::string path = base;
  for (int i = 0; path.size() < length; ++i) {
    path += "/" + std::string(57, 'd') + std::to_string(100 + i);
    mkdir(path.c_str(), 0700);
  }
  return path;
}

// TEMP is used whole: the list, the answer files, the script and the swap
// file of a run go into the private directory inside a deep TEMP, and an
// extraction through them works. The interpreter is a stand-in that notes
// what the private directory holds while the script runs, then runs tavcmd.
TEST(TavTemporaryFiles, LongTempIsUsedWhole) {
  for (std::size_t length : {300u, 1000u}) {
    TempRun run;
    ScratchDirectory other;  // TMPDIR, which must stay unused
    std::string temp = DeepDirectory(run.temp.path, length);
    std::string marks = other.File("marks");
    std::string shell = run.temp.File("interpreter");
    WriteFile(shell, "#!/bin/sh\nls -A \"$TEMP\"/tav-*/ > '" + marks + "'\nexec '" + BuiltProgram("tavcmd") +
                         "' \"$@\"\n");
    chmod(shell.c_str(), 0755);
    WriteFile(run.work.File("t1.doc"), "first document\n");
    ProgramCall zip;
    zip.program = "/usr/bin/zip";
    zip.directory = run.work.path;
    zip.arguments = {"-qm", "a.zip", "t1.doc"};
    ASSERT_EQ(RunProgram(zip).exitCode, 0);

    ProgramCall call;
    call.program = "tav";
    call.arguments = {"a.zip", "-x", "-Wout"};
    call.directory = run.work.path;
    call.environment = {{"TEMP", temp}, {"TMPDIR", other.path}, {"COMSPEC", shell}, {"PATH", PathWithBuiltPrograms()}};
    RunResult r = RunProgram(call);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(ReadFile(run.work.File("out/t1.doc")), "first document\n") << length << "\n" << r.out;
    std::string seen = ReadFile(marks);
    for (const char* name : {"TAV@TAV@.89", "TAV@TAV@.78", ".$FC\n", ".BAT\n", "VOVOVER.$WP"})
      EXPECT_NE(seen.find(name), std::string::npos) << length << ": " << name << " not in\n" << seen;
    EXPECT_EQ(ListDirectory(temp), std::vector<std::string>{}) << length;
    EXPECT_EQ(ListDirectory(other.path), std::vector<std::string>{"marks"}) << length;
  }
}

// A TEMP in which the run's own files would pass the host's longest path is
// refused with a message, never cut; the run goes on in TMPDIR.
TEST(TavTemporaryFiles, TempPastTheHostsLimitsIsRefusedAloud) {
  TempRun run;
  ScratchDirectory other;
  std::string temp = DeepDirectory(run.temp.path, 4070);
  WriteFile(run.work.File("a.zip"), "PK\x03\x04");
  ProgramCall call;
  call.program = "tav";
  call.arguments = {"a.zip"};
  call.directory = run.work.path;
  call.environment = {{"TEMP", temp}, {"TMPDIR", other.path}};
  RunResult r = RunProgram(call);
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_NE(r.out.find(":-( temporary directory refused: a path in it would pass the system's limits: " + temp + "\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(ListDirectory(temp), std::vector<std::string>{});
  EXPECT_EQ(ListDirectory(other.path), std::vector<std::string>{});
}

}  // namespace
}  // namespace tavtest
