/*
 * Turns command words into a capture request and screen rows into the lines to be stored.
 */
#include "tools/screen_capture.h"

#include "text/string_utils.h"

namespace tav {

CaptureRequest ParseCaptureWords(const std::vector<std::string>& words) {
  CaptureRequest request;
  request.captureFile = words.empty() ? kDefaultCaptureFile : words.front();
  request.clearModeFlag = !words.empty() && words.back().find("/X") != std::string::npos;
  return request;
}

std::vector<Text> CaptureLines(const std::vector<Text>& rows) {
  std::vector<Text> lines;
  Text previous;
  for (const Text& row : rows) {
    Text line = TrimRight(row, BlankSet);
    // An empty previous at the start drops leading empty rows; later it drops repeats, so "a", "",
    // "", "b" gives "a", "", "b".
    if (!line.Empty() || !previous.Empty()) lines.push_back(line);
    previous = line;
  }
  return lines;
}

}  // namespace tav
