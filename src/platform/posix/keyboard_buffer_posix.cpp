// The keyboard buffer as the controlling terminal's input queue: tcflush
// empties it, TIOCSTI pushes one character into it. Kernels with
// dev.tty.legacy_tiocsti=0 refuse TIOCSTI to unprivileged programs; the
// keys are then lost without a message.
#include "platform/keyboard_buffer.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace tav {
namespace {

// Opened once; -2 until the first use, -1 when there is no terminal.
int terminalFile = -2;

int Terminal() {
  if (terminalFile == -2) {
    terminalFile = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminalFile >= 0 && !isatty(terminalFile)) {
      close(terminalFile);
      terminalFile = -1;
    }
  }
  return terminalFile;
}

}  // namespace

void EmptyKeyboardBuffer() {
  int fd = Terminal();
  if (fd >= 0) tcflush(fd, TCIFLUSH);
}

bool StoreKeystroke(unsigned char characterCode) {
  int fd = Terminal();
  if (fd < 0) return false;
  char c = static_cast<char>(characterCode);
  return ioctl(fd, TIOCSTI, &c) == 0;
}

}  // namespace tav
