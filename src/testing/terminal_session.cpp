/*
 * Opens a pseudo-terminal pair, types into its master side and runs children that have the slave
 * side as their controlling terminal. The test keeps its own slave handle, through which it can
 * read what a child pushed into the input queue. HostStoresKeys joins these steps into a probe of
 * whether the kernel permits that pushing at all.
 */
#include "testing/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vector>

namespace tavtest {

Terminal::~Terminal() {
  if (slave >= 0) close(slave);
  if (master >= 0) close(master);
}

void OpenTerminal(Terminal& t, bool rawFlag) {
  t.master = posix_openpt(O_RDWR | O_NOCTTY);
  // A failed ASSERT only leaves this function, so the caller goes on with whatever was opened; the
  // destructor closes just the handles that are set.
  ASSERT_GE(t.master, 0);
  ASSERT_EQ(grantpt(t.master), 0);
  ASSERT_EQ(unlockpt(t.master), 0);
  t.slaveName = ptsname(t.master);
  // O_NOCTTY keeps the test process from acquiring this terminal as its own controlling one.
  t.slave = open(t.slaveName.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(t.slave, 0);
  termios mode;
  ASSERT_EQ(tcgetattr(t.slave, &mode), 0);
  if (rawFlag) cfmakeraw(&mode);
  // With both at 0, a read in raw mode returns at once even when nothing is queued.
  mode.c_cc[VMIN] = 0;
  mode.c_cc[VTIME] = 0;
  ASSERT_EQ(tcsetattr(t.slave, TCSANOW, &mode), 0);
}

std::string PendingInput(int fd) {
  std::string got;
  char buffer[512];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) != 1 || !(p.revents & POLLIN)) break;
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

void Type(Terminal& t, const std::string& keys) {
  int before = 0;
  ioctl(t.slave, FIONREAD, &before);
  ASSERT_EQ(write(t.master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  // The kernel hands a write on to the other side in one piece: waiting
  // until the side can be read waits for all of it.
  pollfd p{t.slave, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 20000), 1) << "typed input did not arrive";
  int queued = 0;
  ioctl(t.slave, FIONREAD, &queued);
  // Counted against what was queued before: 2 waiting bytes and 3 typed ones must give 5.
  ASSERT_EQ(queued, before + static_cast<int>(keys.size()));
}

int RunInSession(Terminal& t, const ProgramCall& call) {
  // An empty name stays empty, because the child takes it as the request for the probe.
  std::string program =
      call.program.empty() || call.program.find('/') != std::string::npos ? call.program : BuiltProgram(call.program);
  std::vector<std::string> args{program};
  args.insert(args.end(), call.arguments.begin(), call.arguments.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const char* name = t.slaveName.c_str();
  pid_t pid = fork();
  if (pid == 0) {
    // A new session starts without a controlling terminal, which is why the open that follows can
    // supply one.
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
    // Runs in the child, so the test's own directory is untouched. The codes 120, 121 and 127 tell
    // the failed step: terminal, directory or exec.
    if (!call.directory.empty() && chdir(call.directory.c_str()) != 0) _exit(121);
    for (auto& variable : call.unset) unsetenv(variable.c_str());
    for (auto& [variable, value] : call.environment) setenv(variable.c_str(), value.c_str(), 1);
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
  // Both halves are needed: the ioctl must succeed and the byte must come back. The terminal is
  // raw, so a lone "p" can be read without a line end.
  return RunInSession(t, ProgramCall{}) == 0 && PendingInput(t.slave) == "p";
}

}  // namespace tavtest
