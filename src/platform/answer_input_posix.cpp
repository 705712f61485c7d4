#include "platform/answer_input.h"

#include <unistd.h>

#include <cerrno>

#include "platform/console.h"

namespace tav {

int ReadAnswerLine() {
  int first = kNoAnswer;
  bool anyFlag = false;
  FlushConsole();  // the question is out before the answer is read
  for (;;) {
    char c;
    ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return anyFlag ? first : kNoAnswer;
    if (!anyFlag) {
      anyFlag = true;
      first = (c == '\n') ? '\r' : static_cast<unsigned char>(c);
    }
    if (c == '\n') return first;
  }
}

}  // namespace tav
