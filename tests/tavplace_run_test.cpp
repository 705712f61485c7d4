// Runs of tavplace: the unarchiver's exit code comes through, what it wrote
// lands in the target, and what cannot be put in place is kept.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/program_run.h"

namespace tavtest {
namespace {

namespace fs = std::filesystem;

RunResult Tavplace(const std::string& target, std::vector<std::string> before, const std::string& script) {
  ProgramCall call;
  call.program = "tavplace";
  call.arguments = {target};
  call.arguments.insert(call.arguments.end(), before.begin(), before.end());
  for (const char* word : {"/bin/sh", "-c"}) call.arguments.push_back(word);
  call.arguments.push_back(script);
  return RunProgram(call);
}

std::vector<std::string> FreshDirectoriesIn(const std::string& dir) {
  std::vector<std::string> fresh;
  for (const std::string& name : ListDirectory(dir))
    if (name.rfind(".tav-", 0) == 0) fresh.push_back(name);
  return fresh;
}

TEST(Tavplace, PutsTheFilesInPlaceAndGivesTheUnarchiversExitCode) {
  ScratchDirectory dir;
  // The target and its parents are made; the exit code is the program's.
  std::string target = dir.File("new/out");
  RunResult r = Tavplace(target, {}, "mkdir sub && echo a > a && echo b > sub/b && exit 3");
  EXPECT_EQ(r.exitCode, 3) << r.err;
  EXPECT_EQ(ReadFile(target + "/a"), "a\n");
  EXPECT_EQ(ReadFile(target + "/sub/b"), "b\n");
  EXPECT_TRUE(FreshDirectoriesIn(target).empty());
  // -k keeps what is there; without it the new file replaces it.
  EXPECT_EQ(Tavplace(target, {"-k"}, "echo new > a").exitCode, 0);
  EXPECT_EQ(ReadFile(target + "/a"), "a\n");
  EXPECT_EQ(Tavplace(target, {}, "echo new > a").exitCode, 0);
  EXPECT_EQ(ReadFile(target + "/a"), "new\n");
}

TEST(Tavplace, KeepsWhatCannotBePutInPlace) {
  ScratchDirectory dir;
  fs::create_directories(dir.File("out/a"));
  RunResult r = Tavplace(dir.File("out"), {}, "echo a > a");
  EXPECT_EQ(r.exitCode, 1);
  std::vector<std::string> fresh = FreshDirectoriesIn(dir.File("out"));
  ASSERT_EQ(fresh.size(), 1u) << r.err;
  EXPECT_EQ(ReadFile(dir.File("out/" + fresh[0] + "/a")), "a\n");
  EXPECT_NE(r.err.find(fresh[0]), std::string::npos) << r.err;
}

TEST(Tavplace, RefusesAWrongCommandLine) {
  ScratchDirectory dir;
  ProgramCall call;
  call.program = "tavplace";
  call.arguments = {dir.path, "-k"};
  RunResult r = RunProgram(call);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("usage: tavplace DIR [-k] PROGRAM"), std::string::npos);
  EXPECT_TRUE(ListDirectory(dir.path).empty());
}

}  // namespace
}  // namespace tavtest
