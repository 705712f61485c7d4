// Runs of tavplace: the unarchiver's exit code comes through, what it wrote
// lands in the target, and what cannot be put in place is kept.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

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

// Starts a program in the background: its standard error goes to errorFile,
// its output nowhere; variables are set over the inherited environment, and
// COMSPEC and TAVENVBLOCK are taken out of it.
pid_t Spawn(std::vector<std::string> words, const std::map<std::string, std::string>& variables,
            const std::string& directory, const std::string& errorFile) {
  std::map<std::string, std::string> all;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::size_t eq = entry.find('=');
    if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  all.erase("COMSPEC");
  all.erase("TAVENVBLOCK");
  for (auto& [k, v] : variables) all[k] = v;
  std::vector<std::string> entries;
  for (auto& [k, v] : all) entries.push_back(k + "=" + v);
  std::vector<char*> argv, envp;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  for (std::string& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string before = fs::current_path();
  if (!directory.empty()) fs::current_path(directory);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  fs::current_path(before);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Waits for a file that a stand-in makes when it runs, some ten seconds at
// most, so that a broken run cannot hang the tests.
bool AppearsSoon(const std::string& path) {
  for (int i = 0; i < 1000 && !fs::exists(path); ++i) usleep(10000);
  return fs::exists(path);
}

// A stand-in unarchiver: writes "a" and "sub/b", says that it runs, and
// waits until a signal ends it, which it notes.
std::string WaitingUnarchiver(const std::string& marks) {
  return "trap 'kill $p; : > \"" + marks + "/got\"; exit 143' TERM HUP; "
         "mkdir sub; echo new > a; echo b > sub/b; sleep 30 & p=$!; : > \"" + marks + "/started\"; wait $p";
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
    pid_t pid = Spawn({BuiltProgram("tavplace"), target, "/bin/sh", "-c", WaitingUnarchiver(marks)}, {}, "",
                      dir.File("err"));
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(AppearsSoon(marks + "/started")) << "the unarchiver did not start";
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

// The whole chain: SIGTERM to tav while its script runs tavplace, which runs
// the unarchiver. The signal goes down through tavcmd and tavplace to the
// unarchiver, its files are put in place, no fresh directory is left, and
// tav ends by the signal.
TEST(Tavplace, ATerminatedRunOfTavLeavesNoFreshDirectory) {
  ScratchDirectory dir;
  std::string marks = dir.File("marks");
  for (const char* d : {"marks", "bin", "work", "temp", "config/tav"}) fs::create_directories(dir.File(d));
  WriteFile(dir.File("bin/waitunp"), "#!/bin/sh\n" + WaitingUnarchiver(marks) + "\n");
  fs::permissions(dir.File("bin/waitunp"), fs::perms::owner_all);
  WriteFile(dir.File("config/tav/WAITING.DAT"),
            "; ZIP through a stand-in that waits under tavplace.\r\n"
            "Waiting\r\nWAITUNP TAVPLACE\r\n0\r\n#80#75#3#4 ;== waiting\r\n"
            "#ALT #OUT @OWR(,-k) #UNP #OFN\r\n*\r\n*\r\n*\r\n.ZIP\r\n; end\r\n");
  WriteFile(dir.File("work/a.zip"), "PK\x03\x04" + std::string(26, '\0'));
  std::map<std::string, std::string> variables = {
      {"HOME", dir.path}, {"XDG_CONFIG_HOME", dir.File("config")}, {"TEMP", dir.File("temp")},
      {"PATH", dir.File("bin") + ":" + PathWithBuiltPrograms()}};
  ProgramCall compile;
  compile.program = "tav";
  compile.arguments = {"-cwaiting"};
  compile.environment = variables;
  compile.unset = {"COMSPEC", "TAVENVBLOCK"};
  ASSERT_EQ(RunProgram(compile).exitCode, 7);
  std::string target = dir.File("out");
  pid_t tav = Spawn({BuiltProgram("tav"), "a.zip", "-x", "-w" + target, "-uwaiting"}, variables, dir.File("work"),
                    dir.File("err"));
  ASSERT_GT(tav, 0);
  ASSERT_TRUE(AppearsSoon(marks + "/started")) << ReadFile(dir.File("err"));
  kill(tav, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(tav, &status, 0), tav);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  // tavplace moves the files once its unarchiver has ended; tav does not
  // wait for that.
  EXPECT_TRUE(AppearsSoon(marks + "/got"));
  for (int i = 0; i < 1000 && !(fs::exists(target + "/sub/b") && FreshDirectoriesIn(target).empty()); ++i)
    usleep(10000);
  EXPECT_EQ(ReadFile(target + "/a"), "new\n");
  EXPECT_EQ(ReadFile(target + "/sub/b"), "b\n");
  EXPECT_TRUE(FreshDirectoriesIn(target).empty());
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
