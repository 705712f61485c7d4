/*
 * Reads standard input through ReadFile until a newline or a failed or empty read, keeping just
 * the first byte.
 */
#include "platform/answer_input.h"

#include <windows.h>

namespace tav {

int ReadAnswerLine() {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  int first = kNoAnswer;
  bool anyFlag = false;
  for (;;) {
    char c;
    DWORD n = 0;
    if (!ReadFile(in, &c, 1, &n, nullptr) || n == 0) return anyFlag ? first : kNoAnswer;
    if (!anyFlag) {
      anyFlag = true;
      // Going through unsigned char makes byte 0xFF 255, distinct from kNoAnswer, which is -1.
      first = (c == '\n') ? '\r' : static_cast<unsigned char>(c);
    }
    if (c == '\n') return first;
  }
}

}  // namespace tav
