#include "platform/answer_input.h"

#include "platform/console.h"
#include "platform/file_io.h"

namespace tav {

int ReadAnswerLine() {
  int first = kNoAnswer;
  bool anyFlag = false;
  FlushConsole();  // the question is out before the answer is read
  HostFile in = StandardHostFile(StandardStream::Input);
  for (;;) {
    char c;
    if (ReadHostFile(in, &c, 1) <= 0) return anyFlag ? first : kNoAnswer;
    if (!anyFlag) {
      anyFlag = true;
      first = (c == '\n') ? '\r' : static_cast<unsigned char>(c);
    }
    if (c == '\n') return first;
  }
}

}  // namespace tav
