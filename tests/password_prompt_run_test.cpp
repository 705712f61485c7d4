// Passwords without -G: on a terminal the unarchiver asks and the user
// answers; without one none of them waits (a pipe that stays open gets no
// answer from anyone). Both are run with a guard of about a minute, so
// that a program that waits fails the test instead of hanging it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "testing/program_run.h"
#include "testing/terminal_session.h"

namespace tavtest {
namespace {

namespace fs = std::filesystem;

// Starts tav in a session of its own with input as its standard input and
// output and error on output (the terminal's slave, or a pipe's ends).
pid_t StartTav(const std::vector<std::string>& words, const std::string& directory, int input, int output,
               bool controllingTerminal, const std::string& home) {
  std::vector<std::string> args{BuiltProgram("tav")};
  args.insert(args.end(), words.begin(), words.end());
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    if (controllingTerminal) ioctl(input, TIOCSCTTY, 0);
    dup2(input, 0);
    dup2(output, 1);
    dup2(output, 2);
    if (chdir(directory.c_str()) != 0) _exit(121);
    setenv("PATH", (std::string(TAV_BIN_DIR) + ":/usr/bin:/bin").c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    unsetenv("COMSPEC");
    unsetenv("TAVENVBLOCK");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Reads what fd gives until it holds want or about a minute passed.
std::string ReadUntil(int fd, const std::string& want) {
  std::string seen;
  for (int i = 0; i < 600 && seen.find(want) == std::string::npos; ++i) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      char buffer[4096];
      ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0) seen.append(buffer, static_cast<std::size_t>(n));
    }
  }
  return seen;
}

// Waits for the program, about a minute at most; -1 (and the program
// killed) when it had not ended by then. A terminal's output (drained, when
// not -1) is read meanwhile into seen, as a terminal on the screen would
// take it: a terminal nobody reads fills, and the program writing to it
// then waits for ever.
// Reads what fd holds now; true when it gave something.
bool DrainOnce(int fd, std::string* seen) {
  pollfd p{fd, POLLIN, 0};
  if (fd < 0 || poll(&p, 1, 0) <= 0) return false;
  char buffer[4096];
  ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0 && seen) seen->append(buffer, static_cast<std::size_t>(n));
  return n > 0;
}

int WaitAtMost(pid_t pid, int drained = -1, std::string* seen = nullptr) {
  int status = 0;
  for (int i = 0; i < 6000; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      // What the program wrote just before it ended is still in the
      // terminal: a run that ends between two reads would lose its last
      // lines otherwise.
      while (DrainOnce(drained, seen)) {
      }
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
    DrainOnce(drained, seen);
    usleep(10000);
  }
  kill(-pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

struct Encrypted {
  const char* archive;
  const char* command;  // makes it in the scratch directory from s.txt
  const char* prompt;   // what the program asks on a terminal
};

const Encrypted kEncrypted[] = {
    {"pw.7z", "7z a -psecret pw.7z s.txt", "Enter password"},
    {"aes.zip", "7z a -tzip -mem=AES256 -psecret aes.zip s.txt", "Enter password"},
};

void MakeEncrypted(const ScratchDirectory& dir, const Encrypted& e) {
  WriteFile(dir.File("s.txt"), "secret data\n");
  ProgramCall make;
  make.program = "/bin/sh";
  make.arguments = {"-c", std::string(e.command) + " > /dev/null && rm s.txt"};
  make.directory = dir.path;
  ASSERT_EQ(RunProgram(make).exitCode, 0) << e.command;
}

TEST(Passwords, OnATerminalTheUnarchiverAsks) {
  for (const Encrypted& e : kEncrypted) {
    ScratchDirectory dir;
    MakeEncrypted(dir, e);
    Terminal t;
    OpenTerminal(t, false);
    pid_t pid = StartTav({e.archive, "-x"}, dir.path, t.slave, t.slave, true, dir.path);
    ASSERT_GT(pid, 0);
    std::string seen = ReadUntil(t.master, e.prompt);
    EXPECT_NE(seen.find(e.prompt), std::string::npos) << e.archive << seen;
    // Typed a moment after the prompt, as a user would: a program may turn
    // its terminal's echo off only after the prompt, emptying the keys
    // typed before.
    usleep(300000);
    ASSERT_EQ(write(t.master, "secret\r", 7), 7);
    EXPECT_EQ(WaitAtMost(pid, t.master, &seen), 1) << e.archive << seen;
    EXPECT_EQ(ReadFile(dir.File("s.txt")), "secret data\n") << e.archive;
  }
}

// Testing and listing ask as extracting does: 7z on a terminal asks for
// the password of a 7-Zip archive (of its names too, for one whose headers
// are encrypted) and goes on with the answer. (Showing a member does not:
// 7z would wait for the answer without a prompt.)
TEST(Passwords, OnATerminalTestsAndListingsAskToo) {
  const struct {
    const char* command;  // makes pw.7z from s.txt
    const char* action;
    const char* shown;  // what the answered run shows
  } cases[] = {
      {"7z a -psecret pw.7z s.txt", "-t", "Everything is Ok"},
      {"7z a -mhe=on -psecret pw.7z s.txt", "-l", "s.txt"},
  };
  for (const auto& c : cases) {
    ScratchDirectory dir;
    MakeEncrypted(dir, {"pw.7z", c.command, "Enter password"});
    Terminal t;
    OpenTerminal(t, false);
    pid_t pid = StartTav({"pw.7z", c.action}, dir.path, t.slave, t.slave, true, dir.path);
    ASSERT_GT(pid, 0);
    std::string seen = ReadUntil(t.master, "Enter password");
    EXPECT_NE(seen.find("Enter password"), std::string::npos) << c.action << seen;
    usleep(300000);
    ASSERT_EQ(write(t.master, "secret\r", 7), 7);
    EXPECT_EQ(WaitAtMost(pid, t.master, &seen), 1) << c.action << seen;
    // What the run wrote last may still wait in the terminal once it ended.
    std::string after = seen.substr(std::min(seen.find("Enter password"), seen.size()));
    if (after.find(c.shown) == std::string::npos) after += ReadUntil(t.master, c.shown);
    EXPECT_NE(after.find(c.shown), std::string::npos) << c.action << seen;
    EXPECT_EQ(after.find("error level"), std::string::npos) << c.action << seen;
  }
}

// 7z reads its answer from standard input; bsdtar, the ZIP chain's last
// program, reads the terminal and gives up after many tries of its own, so
// the ZIP archive is left to the terminal case.
TEST(Passwords, WithoutATerminalNoneWaits) {
  for (const Encrypted& e : {kEncrypted[0]}) {
    ScratchDirectory dir;
    MakeEncrypted(dir, e);
    int input[2], output[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(output), 0);
    pid_t pid = StartTav({e.archive, "-x"}, dir.path, input[0], output[1], false, dir.path);
    close(output[1]);
    // The input stays open, and nobody answers.
    int code = WaitAtMost(pid);
    std::string shown = ReadUntil(output[0], ":-) matched");
    close(input[1]);
    close(input[0]);
    close(output[0]);
    EXPECT_EQ(code, 1) << e.archive << " waited for an answer" << shown;
    EXPECT_NE(shown.find("ended with error level"), std::string::npos) << e.archive << shown;
    EXPECT_FALSE(fs::exists(dir.File("s.txt"))) << e.archive;
  }
}

}  // namespace
}  // namespace tavtest
