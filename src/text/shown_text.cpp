#include "text/shown_text.h"

#include "text/json_text.h"

namespace tav {

std::string ShownText(std::string_view text, bool utf8) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      shown += '?';
      ++i;
      continue;
    }
    std::size_t length = utf8 && c >= 0x80 ? Utf8SequenceLength(text, i) : 1;
    // On a UTF-8 terminal a C1 control is U+0080 to U+009F; a stray byte of
    // that range is shown as one too, in case the terminal takes it alone.
    bool control = utf8 && c >= 0x80 &&
                   (length == 2 ? c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F
                                : length == 0 && c <= 0x9F);
    if (control) {
      shown += '?';
    } else {
      if (length == 0) length = 1;
      shown.append(text.substr(i, length));
    }
    i += length == 0 ? 1 : length;
  }
  return shown;
}

}  // namespace tav
