/*
 * Rewrites a mask into a pattern one character at a time, carrying nothing over between
 * characters.
 */
#include "tools/case_free_mask.h"

namespace tav {

std::string CaseFreePattern(std::string_view mask) {
  std::string pattern;
  // Four characters, for a letter, is the longest replacement.
  pattern.reserve(mask.size() * 4);
  for (char c : mask) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      // ASCII cases differ only in bit 0x20.
      char upper = static_cast<char>(c & ~0x20);
      pattern += '[';
      pattern += upper;
      pattern += static_cast<char>(upper | 0x20);
      pattern += ']';
    } else if (c == '[') {
      pattern += "[[]";
    } else if (c == '\\') {
      pattern += "\\\\";
    } else {
      pattern += c;
    }
  }
  return pattern;
}

}  // namespace tav
