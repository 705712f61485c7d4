// POSIX implementation of the terminal questions.
#include "platform/terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/console.h"
#include "platform/file_io.h"
#include "platform/standard_streams.h"

namespace tav {
namespace {

void WriteAll(int fd, std::string_view text) { WriteHostFile(HostFile{fd}, text.data(), static_cast<long>(text.size())); }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

void ClearTerminalScreen() {
  FlushConsole();
  if (IsTerminalStream(StandardStream::Output)) WriteAll(STDOUT_FILENO, "\x1b[H\x1b[2J");
}

void WaitForKeyOrLine(bool (*ready)(HostFile)) {
  FlushConsole();
  if (!IsTerminalStream(StandardStream::Input)) {
    std::string ignored;
    if (!ready || ready(HostFile{STDIN_FILENO})) ReadStandardInputLine(ignored);
    return;
  }
  termios saved;
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  // A Ctrl-C ends the wait as a key does; the caller then asks about it.
  char c;
  if (!ready || ready(HostFile{STDIN_FILENO})) {
    [[maybe_unused]] ssize_t n = read(STDIN_FILENO, &c, 1);
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

char AskOnTerminal(std::string_view question, std::string_view letters) {
  int fd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0 || letters.empty()) {
    if (fd >= 0) close(fd);
    return 0;
  }
  FlushConsole();
  char answer = 0;
  while (answer == 0) {
    WriteAll(fd, question);
    std::string line;
    bool ended = false;
    while (true) {
      char c;
      ssize_t n = read(fd, &c, 1);
      if (n < 0 && errno == EINTR) continue;  // another Ctrl-C: ask on
      if (n <= 0) {
        ended = true;
        break;
      }
      if (c == '\n' || c == '\r') break;
      line += c;
    }
    if (ended) {
      answer = letters[0];
      break;
    }
    std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line.size() == first + 1 &&
        letters.find(Upper(line[first])) != std::string_view::npos)
      answer = Upper(line[first]);
  }
  close(fd);
  return answer;
}

}  // namespace tav
