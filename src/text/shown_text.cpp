#include "text/shown_text.h"

#include <cstdint>
#include <cstring>

#include "text/json_text.h"

namespace tav {

namespace {

// A byte that is shown as it stands whatever follows it: printable ASCII.
// On a terminal that is not UTF-8 every byte from 0x80 up is one too.
bool PlainByte(unsigned char c, bool utf8) { return c >= 0x20 && c != 0x7F && (c < 0x80 || !utf8); }

// How many bytes from the start of text are plain. Eight bytes at a time
// while none of them can be other: a word with a byte below 0x20, a 0x7F
// or (for UTF-8) a byte from 0x80 up is looked at byte by byte (the tests
// below may also flag a plain byte after such a one, never miss one).
std::size_t PlainRun(std::string_view text, bool utf8) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t x;
    std::memcpy(&x, text.data() + i, 8);
    const std::uint64_t below = (x - kOnes * 0x20) & ~x & kHighs;
    const std::uint64_t del = x ^ (kOnes * 0x7F);
    const std::uint64_t deleted = (del - kOnes) & ~del & kHighs;
    if ((below | deleted | (utf8 ? x & kHighs : 0)) != 0) break;
  }
  while (i < text.size() && PlainByte(static_cast<unsigned char>(text[i]), utf8)) ++i;
  return i;
}

}  // namespace

void AppendShownText(std::string& shown, std::string_view text, bool utf8) {
  for (std::size_t i = 0; i < text.size();) {
    // Names and descriptions are mostly plain: each run of plain bytes is
    // copied at once.
    const std::size_t plain = PlainRun(text.substr(i), utf8);
    shown.append(text.substr(i, plain));
    i += plain;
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
      shown.append(text.substr(i, length == 0 ? 1 : length));
    }
    i += length == 0 ? 1 : length;
  }
}

std::string ShownText(std::string_view text, bool utf8) {
  std::string shown;
  shown.reserve(text.size());
  AppendShownText(shown, text, utf8);
  return shown;
}

}  // namespace tav
