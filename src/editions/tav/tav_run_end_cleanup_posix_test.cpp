/*
 * Checks that the end of a run removes what the run made under TEMP, and that removing the break
 * hooks gives SIGINT its default effect back. The fixture points TEMP at a scratch directory,
 * StartRun builds a run inside the child process, and the parent then looks at the child's exit
 * and at the names left in the scratch directory.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include "batch/answer_files.h"
#include "driver/archive_search.h"
#include "run/run_options.h"
#include "editions/tav/tav_run_end.h"
#include "platform/environment.h"
#include "run/edition_hooks.h"
#include "testing/scratch_directory.h"
#include "process/program_runner.h"

namespace tav {
namespace {

// Terminate ends the process, so each end runs in a child of the test; the
// files it removes are gone for the test too.
class TerminationCleanup : public ::testing::Test {
 protected:
  void SetUp() override {
    savedTemp = GetEnvironmentValue("TEMP");
    SetEnvironmentValue("TEMP", scratch.path);
  }
  void TearDown() override {
    // A TEMP that did not exist before is unset again rather than set to an empty text.
    if (savedTemp) SetEnvironmentValue("TEMP", *savedTemp);
    else UnsetEnvironmentValue("TEMP");
  }
  // A run's state: hooks, answer files, a found-file list, the directory.
  static tav::Run& StartRun(const std::string& archive) {
    // Static, because the caller gets a reference and the run has to outlive this call.
    static tav::Run run;
    EndsRun(run);
    InstallEditionHooks({.End = EndTavRun});
    StartProgramRunner();
    InstallBreakHooks();
    CreateStandardAnswerFiles();
    CreateAnswerFile('B', 1, 0);
    run.Options.ArchiveList = archive + ",";
    SearchArchives(run);
    return run;
  }
  tavtest::UnitScratch scratch;
  std::optional<std::string> savedTemp;
};

TEST_F(TerminationCleanup, NothingOfTheRunIsLeftWhateverTheCode) {
  tavtest::WriteBytes(scratch / "a.zip", "PK");
  for (int code : {kTerminateNormal, kTerminateOneArchive, kTerminateNoArchives, kTerminateAborted, kTerminateUsage}) {
    // The child leaves with 100 when the run lacks its one found file or its answer files, so the
    // test cannot pass with nothing to clean up.
    EXPECT_EXIT(
        {
          if (StartRun(scratch / "a.zip").FoundFiles.FoundFileCount != 1 || AnswerBase.empty()) std::exit(100);
          Terminate(code);
        },
        ::testing::ExitedWithCode(code), "")
        << code;
    EXPECT_EQ(tavtest::NamesIn(scratch.path), std::vector<std::string>{"a.zip"}) << code;
  }
}

TEST_F(TerminationCleanup, BreakHooksGoFirst) {
  // After Terminate's cleanup a SIGINT has its default effect again.
  EXPECT_EXIT(
      {
        StartRun(scratch / "none.zip");
        TerminateWithMessage(0, "");
      },
      ::testing::ExitedWithCode(0), "");
  // This child takes the hooks away itself: the signal must kill it, and exit(0) is reached only
  // if something still catches SIGINT.
  EXPECT_EXIT(
      {
        StartRun(scratch / "none.zip");
        RemoveBreakHooks();
        raise(SIGINT);
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGINT), "");
}

TEST_F(TerminationCleanup, AFileLeftInTheDirectoryKeepsIt) {
  EXPECT_EXIT(
      {
        StartRun(scratch / "none.zip");
        tavtest::WriteBytes(TempDir + "made-by-a-template.txt", "keep me");
        Terminate(kTerminateNoArchives);
      },
      ::testing::ExitedWithCode(kTerminateNoArchives), "");
  std::vector<std::string> left = tavtest::NamesIn(scratch.path);
  // An assertion that stops the test, since left[0] below needs an entry. The one name left is the
  // run's directory, which must hold the foreign file and nothing of the run's own.
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(tavtest::NamesIn(scratch / left[0]), std::vector<std::string>{"made-by-a-template.txt"});
}

}  // namespace
}  // namespace tav
