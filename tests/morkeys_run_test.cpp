// Runs of the built morkeys under a pseudo-terminal made by the test, which
// becomes its controlling terminal; the test then reads what the next
// reader of that terminal would get. Kernels that refuse TIOCSTI
// (dev.tty.legacy_tiocsti=0 without privilege) lose every key, as the
// program is meant to there, so those tests are skipped.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/program_run.h"

namespace tavtest {
namespace {

struct Terminal {
  int master = -1;
  int slave = -1;  // the test's own handle, not a controlling one
  std::string slaveName;
  ~Terminal() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
};

// A raw terminal, so that the keys come back as the bytes they were.
void OpenTerminal(Terminal& t) {
  t.master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(t.master, 0);
  ASSERT_EQ(grantpt(t.master), 0);
  ASSERT_EQ(unlockpt(t.master), 0);
  t.slaveName = ptsname(t.master);
  t.slave = open(t.slaveName.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(t.slave, 0);
  termios mode;
  ASSERT_EQ(tcgetattr(t.slave, &mode), 0);
  cfmakeraw(&mode);
  mode.c_cc[VMIN] = 0;
  mode.c_cc[VTIME] = 0;
  ASSERT_EQ(tcsetattr(t.slave, TCSANOW, &mode), 0);
}

// What waits in the terminal's input queue.
std::string PendingInput(int slave) {
  std::string got;
  char buffer[512];
  for (;;) {
    ssize_t n = read(slave, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

// Typed input reaches the queue a little later than the write to the master.
void Type(Terminal& t, const std::string& keys) {
  ASSERT_EQ(write(t.master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  for (int i = 0; i < 200; ++i) {
    int queued = 0;
    ioctl(t.slave, FIONREAD, &queued);
    if (queued == static_cast<int>(keys.size())) return;
    usleep(10000);
  }
  FAIL() << "typed input did not arrive";
}

// Runs program in a new session whose controlling terminal is t; with an
// empty program the child only tries TIOCSTI itself. Gives the exit code.
int RunInSession(Terminal& t, const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> args{program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const char* name = t.slaveName.c_str();
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    int fd = open(name, O_RDWR);  // the first terminal a session leader opens becomes its own
    if (fd < 0) _exit(120);
    dup2(fd, 0);
    dup2(fd, 1);
    dup2(fd, 2);
    if (fd > 2) close(fd);
    if (program.empty()) {
      char probe = 'p';
      _exit(ioctl(0, TIOCSTI, &probe) == 0 ? 0 : 1);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool HostStoresKeys() {
  Terminal t;
  OpenTerminal(t);
  return RunInSession(t, "", {}) == 0 && PendingInput(t.slave) == "p";
}

#define SKIP_WITHOUT_TIOCSTI()                                                              \
  if (!HostStoresKeys()) GTEST_SKIP() << "this host refuses TIOCSTI (dev.tty.legacy_tiocsti)"

struct KeyCase {
  std::vector<std::string> words;
  std::string keys;
};

TEST(MorkeysRun, WordsGiveKeys) {
  SKIP_WITHOUT_TIOCSTI();
  std::string thirtyOne = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde";
  const KeyCase cases[] = {
      {{}, std::string(1, '\0')},  // an empty code text decodes to one key 0
      {{"!"}, ""},
      {{"#65", "\"BC\"", "!"}, ""},  // "!" drops what came before it
      {{"#65", "!", "#66"}, ""},
      // a lone quotation mark, or two, add no key of their own; alone they
      // leave the code text empty, which gives the one key 0
      {{"\"", "#65", "\"\""}, "A"},
      {{"\""}, std::string(1, '\0')},
      {{"\"\""}, std::string(1, '\0')},
      {{"\"A\"B"}, "A\"B"},
      {{"13"}, "\r"},
      {{"#13"}, "\r"},
      {{"@13"}, "\r"},
      {{"#27@13"}, "\x1b\r"},
      {{"#65#66"}, "AB"},
      {{"\"AB\""}, "AB"},
      {{"\"a", "#66"}, "aB"},
      {{"#321"}, "A"},  // codes count modulo 256
      {{"YES"}, std::string(1, '\0')},
      {{"#1A3"}, "\r"},  // letters inside a code are dropped
      {{"#13#"}, std::string("\r\0", 2)},
      {{"#9999999999"}, std::string(1, '\0')},  // beyond 32 bits
      {{"#6:5"}, std::string(1, '\0')},
      {{"\"" + thirtyOne + "\""}, thirtyOne.substr(0, 30)},
      // blanks and control characters part words even inside one argument
      {{"\"A\tB\""}, std::string("A\0", 2)},
      {{"#65 #66"}, "AB"},
      // the code text holds 255 characters: "#", 253 zeros and the "6" of 65
      {{"#" + std::string(253, '0') + "65"}, "\x06"},
  };
  for (const KeyCase& c : cases) {
    Terminal t;
    OpenTerminal(t);
    std::string shown;
    for (auto& w : c.words) shown += "[" + w + "]";
    EXPECT_EQ(RunInSession(t, BuiltProgram("morkeys"), c.words), 0) << shown;
    EXPECT_EQ(PendingInput(t.slave), c.keys) << shown;
  }
}

TEST(MorkeysRun, TypedKeysAreDiscardedFirst) {
  SKIP_WITHOUT_TIOCSTI();
  for (auto [words, keys] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"\"OK"}, "OK"}, {{"!"}, ""}}) {
    Terminal t;
    OpenTerminal(t);
    Type(t, "typed ahead");
    EXPECT_EQ(RunInSession(t, BuiltProgram("morkeys"), words), 0);
    EXPECT_EQ(PendingInput(t.slave), keys);
  }
}

TEST(MorkeysRun, WithoutTerminalKeysAreLostSilently) {
  ProgramCall call;
  call.program = "/usr/bin/setsid";  // a session without a controlling terminal
  call.arguments = {"-w", BuiltProgram("morkeys"), "#65", "\"BC"};
  RunResult r = RunProgram(call);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace tavtest
