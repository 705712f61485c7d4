#include "tools/command_words.h"

#include <string_view>

namespace tav {

std::vector<Text> SplitCommandWords(int argc, const char* const* argv) {
  std::vector<Text> words;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument(argv[i]);
    std::size_t pos = 0;
    while (pos < argument.size()) {
      while (pos < argument.size() && static_cast<unsigned char>(argument[pos]) <= 32) ++pos;
      std::size_t end = pos;
      while (end < argument.size() && static_cast<unsigned char>(argument[end]) > 32) ++end;
      if (end > pos) words.push_back(Text(argument.substr(pos, end - pos)));
      pos = end;
    }
  }
  return words;
}

std::vector<std::string> ArgumentWords(int argc, const char* const* argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '\0') words.push_back(argv[i]);
  return words;
}

}  // namespace tav
