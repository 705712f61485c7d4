// Runs of tavplace: the unarchiver's exit code comes through, what it wrote
// lands in the target, and what cannot be put in place is kept.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "testing/program_run.h"

extern char** environ;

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

// SIGTERM or SIGHUP while the unarchiver runs: it gets the signal, what it
// wrote goes in under free names, what would replace a file stays in the
// fresh directory (the file there is kept whole), and tavplace ends by the
// same signal.
TEST(Tavplace, ASignalReachesTheUnarchiverAndLosesNothing) {
  struct Case {
    int signalNumber;
    bool taken;  // the target already holds a file of the name "a"
  } cases[] = {{SIGTERM, false}, {SIGTERM, true}, {SIGHUP, false}, {SIGHUP, true}};
  for (const Case& c : cases) {
    ScratchDirectory dir;
    std::string target = dir.File("out");
    std::string marks = dir.File("marks");
    fs::create_directories(target);
    fs::create_directories(marks);
    if (c.taken) WriteFile(target + "/a", "old\n");
    std::string script = "trap 'kill $p; : > \"" + marks + "/got\"; exit 143' TERM HUP; "
                         "mkdir sub; echo new > a; echo b > sub/b; sleep 30 & p=$!; : > \"" + marks +
                         "/started\"; wait $p";
    std::string program = BuiltProgram("tavplace");
    std::vector<std::string> words = {program, target, "/bin/sh", "-c", script};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, dir.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    for (int i = 0; i < 1000 && !fs::exists(marks + "/started"); ++i) usleep(10000);
    ASSERT_TRUE(fs::exists(marks + "/started")) << "the unarchiver did not start";
    kill(pid, c.signalNumber);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    std::string shown = std::to_string(c.signalNumber) + (c.taken ? " taken" : " free");
    ASSERT_TRUE(WIFSIGNALED(status)) << shown << " " << status;
    EXPECT_EQ(WTERMSIG(status), c.signalNumber) << shown;
    EXPECT_TRUE(fs::exists(marks + "/got")) << shown;
    EXPECT_EQ(ReadFile(target + "/sub/b"), "b\n") << shown;
    std::vector<std::string> fresh = FreshDirectoriesIn(target);
    std::string err = ReadFile(dir.File("err"));
    if (c.taken) {
      EXPECT_EQ(ReadFile(target + "/a"), "old\n") << shown;
      ASSERT_EQ(fresh.size(), 1u) << shown;
      EXPECT_EQ(ListDirectory(target + "/" + fresh[0]), std::vector<std::string>{"a"}) << shown;
      EXPECT_EQ(ReadFile(target + "/" + fresh[0] + "/a"), "new\n") << shown;
      EXPECT_NE(err.find(target + "/" + fresh[0]), std::string::npos) << shown << err;
    } else {
      EXPECT_EQ(ReadFile(target + "/a"), "new\n") << shown;
      EXPECT_TRUE(fresh.empty()) << shown;
      EXPECT_EQ(err, "") << shown;
    }
  }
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
