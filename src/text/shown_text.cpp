#include "text/shown_text.h"

#include "platform/console.h"

namespace tav {

std::string ShownText(std::string_view text, bool utf8) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      shown += '?';
    } else if (utf8 && c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      shown += '?';
      ++i;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

std::string ShownText(std::string_view text) { return ShownText(text, ConsoleTakesUtf8()); }

}  // namespace tav
