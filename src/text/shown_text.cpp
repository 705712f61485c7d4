#include "text/shown_text.h"

#include "text/json_text.h"

namespace tav {

namespace {

// A byte that is shown as it stands whatever follows it: printable ASCII.
// On a terminal that is not UTF-8 every byte from 0x80 up is one too.
bool PlainByte(unsigned char c, bool utf8) { return c >= 0x20 && c != 0x7F && (c < 0x80 || !utf8); }

}  // namespace

std::string ShownText(std::string_view text, bool utf8) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // Names and descriptions are mostly plain: each run of plain bytes is
    // copied at once.
    std::size_t plain = i;
    while (plain < text.size() && PlainByte(static_cast<unsigned char>(text[plain]), utf8)) ++plain;
    shown.append(text.substr(i, plain - i));
    i = plain;
    if (i == text.size()) break;
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      shown += '?';
      ++i;
      continue;
    }
    std::size_t length = Utf8SequenceLength(text, i);
    // On a UTF-8 terminal a C1 control is U+0080 to U+009F; a stray byte of
    // that range is shown as one too, in case the terminal takes it alone.
    bool control = length == 2 ? c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F
                               : length == 0 && c <= 0x9F;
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
