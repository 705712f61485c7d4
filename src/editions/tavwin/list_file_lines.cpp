/*
 * Cuts a list file's text into lines and prepares single lines for display.
 */
#include "editions/tavwin/list_file_lines.h"

namespace tav {

std::string ShownListLine(std::string_view line) {
  std::string shown(line.substr(0, 255));
  for (char& c : shown) {
    if (c == '\n') c = '\r';
    else if (c == '\t') c = ' ';
  }
  return shown;
}

std::vector<std::string> ListFileLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t cr = text.find('\r', start);
    // The last line may lack its CR. After a final CR LF, start equals the size, so no empty line
    // is added.
    if (cr == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, cr - start));
    start = cr + 1;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

}  // namespace tav
