// The screen of the controlling terminal: /dev/vcsaN for the virtual
// console ttyN, `tmux capture-pane` when the terminal is the tmux pane named
// by TMUX_PANE. Other terminals keep no screen that a program could read.
#include "platform/text_screen.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console_image.h"

extern char** environ;

namespace tav {
namespace {

constexpr unsigned kConsoleMajor = 4;  // tty1 .. tty63
constexpr unsigned kLastConsole = 63;
constexpr char kClearScreen[] = "\x1b[H\x1b[2J";

std::string ReadWhole(int fd) {
  std::string data;
  char buffer[8192];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  return data;
}

// The device of the controlling terminal (field tty_nr of /proc/self/stat),
// 0 when there is none.
dev_t ControllingTerminal() {
  int fd = open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  std::string stat = ReadWhole(fd);
  close(fd);
  // The command name may hold blanks and parentheses; the fields after it
  // are state, ppid, pgrp, session, tty_nr.
  std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  char state;
  long parent, group, session;
  unsigned long tty = 0;
  if (std::sscanf(stat.c_str() + close + 1, " %c %ld %ld %ld %lu", &state, &parent, &group, &session, &tty) != 5)
    return 0;
  unsigned major = static_cast<unsigned>((tty >> 8) & 0xFFF);
  unsigned minor = static_cast<unsigned>((tty & 0xFF) | ((tty >> 12) & 0xFFF00));
  return makedev(major, minor);
}

bool ReadConsoleScreen(unsigned console, std::vector<Text>& rows) {
  std::string path = "/dev/vcsa" + std::to_string(console);
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string image = ReadWhole(fd);
  close(fd);
  return ConsoleImageRows(image, kMaxScreenRows, rows);
}

// Runs tmux with the arguments and gives back its standard output; false
// when it could not run or failed.
bool RunTmux(const std::vector<std::string>& arguments, std::string& output) {
  std::vector<std::string> args{"tmux"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int rc = posix_spawnp(&pid, "tmux", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return false;
  }
  output = ReadWhole(out[0]);
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The pane in TMUX_PANE counts only when it is our terminal: a program that
// merely inherited the variable must not read someone else's screen.
bool ReadTmuxPane(dev_t terminal, std::vector<Text>& rows) {
  const char* server = std::getenv("TMUX");
  const char* pane = std::getenv("TMUX_PANE");
  if (!server || !*server || !pane || pane[0] != '%') return false;
  std::string output;
  if (!RunTmux({"display-message", "-p", "-t", pane, "#{pane_tty}", ";", "capture-pane", "-p", "-t", pane}, output))
    return false;
  std::size_t end = output.find('\n');
  if (end == std::string::npos) return false;
  struct stat st;
  std::string paneTerminal = output.substr(0, end);
  if (stat(paneTerminal.c_str(), &st) != 0 || !S_ISCHR(st.st_mode) || st.st_rdev != terminal) return false;
  std::size_t start = end + 1;
  while (start < output.size() && static_cast<int>(rows.size()) < kMaxScreenRows) {
    end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    rows.push_back(Text(std::string_view(output).substr(start, end - start)));
    start = end + 1;
  }
  return true;
}

}  // namespace

bool ReadTextScreen(std::vector<Text>& rows) {
  rows.clear();
  dev_t terminal = ControllingTerminal();
  if (terminal == 0) return false;
  bool read;
  if (major(terminal) == kConsoleMajor && minor(terminal) >= 1 && minor(terminal) <= kLastConsole)
    read = ReadConsoleScreen(minor(terminal), rows);
  else
    read = ReadTmuxPane(terminal, rows);
  if (!read) rows.clear();
  return read;
}

void ClearTextScreen() {
  int fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  const char* p = kClearScreen;
  std::size_t left = sizeof kClearScreen - 1;
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  close(fd);
}

}  // namespace tav
