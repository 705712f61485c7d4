// MORKEYS: empties the keyboard buffer and stores the keys named on the
// command line in it, for the program that a script starts next. Prints
// nothing and always ends with exit code 0.
#include "platform/keyboard_buffer.h"
#include "tools/command_words.h"
#include "tools/key_words.h"

int main(int argc, char** argv) {
  using namespace tav;
  // Emptied before the words are looked at, so that "!" alone just empties it.
  EmptyKeyboardBuffer();
  KeyRequest request = DecodeKeyWords(SplitCommandWords(argc, argv));
  if (request.stopFlag) return 0;
  // A key that is not taken is lost; the following ones are still offered.
  for (int i = 1; i <= request.keystrokes.Length(); ++i) StoreKeystroke(request.keystrokes.ByteAt(i));
  return 0;
}
