/*
 * Gathers bytes into a line until its end mark and keeps empty lines as entries of their own.
 */
#include "shell/batch_lines.h"

namespace tav {

std::vector<std::string> SplitBatchLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t end = bytes.find('\x1A');
  if (end != std::string_view::npos) bytes = bytes.substr(0, end);
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  // Only an unended last line is added here: "a\nb" and "a\nb\n" both give two lines.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace tav
