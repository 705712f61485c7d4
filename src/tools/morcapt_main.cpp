// MORCAPT: copies the text screen line by line into a file (MORCAPT.URE
// unless named) and, with "/X", empties the screen. Prints nothing and
// always ends with exit code 0; a file that cannot be created loses the
// lines, and the screen is still cleared.
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/text_screen.h"
#include "tools/command_words.h"
#include "tools/screen_capture.h"

int main(int argc, char** argv) {
  using namespace tav;
  CaptureRequest request = ParseCaptureWords(ArgumentWords(argc, argv));
  HostFile file = CreateHostFile(request.captureFile);
  // The whole screen is read before it is cleared: the same lines, in the
  // same order, as reading the top row and scrolling it away each time.
  std::vector<Text> rows;
  ReadTextScreen(rows);
  if (file != kNoHostFile) {
    std::string text;
    for (const Text& line : CaptureLines(rows)) {
      text += line.View();
      text += "\r\n";
    }
    WriteHostFile(file, text.data(), static_cast<long>(text.size()));
    CloseHostFile(file);
  }
  if (request.clearModeFlag) ClearTextScreen();
  return 0;
}
