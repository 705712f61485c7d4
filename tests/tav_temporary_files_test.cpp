// Runs of the built tav: whatever the termination code, nothing of a run is
// left in the temporary directory, and runs at the same time keep apart.
#include <gtest/gtest.h>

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
  EXPECT_EQ(Lines(r.out).back(), ":-( no archived files found.");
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

}  // namespace
}  // namespace tavtest
