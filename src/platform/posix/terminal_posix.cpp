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
  // One key answers, as in DOS: no Enter after it. The key is shown once it
  // is one of the letters; any other is passed over.
  termios saved;
  const bool keys = tcgetattr(fd, &saved) == 0;
  if (keys) {
    termios single = saved;
    single.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    single.c_cc[VMIN] = 1;
    single.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &single);
  }
  WriteAll(fd, question);
  char answer = 0;
  while (answer == 0) {
    char c;
    ssize_t n = read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;  // another Ctrl-C: ask on
    if (n <= 0) {
      // The end of the terminal's input.
      answer = letters[0];
      break;
    }
    if (letters.find(Upper(c)) != std::string_view::npos) answer = Upper(c);
  }
  WriteAll(fd, std::string(1, answer) + "\n");
  if (keys) tcsetattr(fd, TCSANOW, &saved);
  close(fd);
  return answer;
}

}  // namespace tav
