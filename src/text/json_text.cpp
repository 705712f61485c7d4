/*
 * Turns raw bytes into UTF-8 or JSON text. Utf8SequenceLength decides what is well formed:
 * IsValidUtf8 and JsonString both step through a text by the lengths it returns and take 0 as a
 * bad byte. DosTextToUtf8 and JsonByteString map each byte on its own and do not ask it. Both JSON
 * writers pass bytes below 0x80 through AppendAscii, so they escape them alike.
 */
#include "text/json_text.h"

#include <cstdint>

namespace tav {
namespace {

// Indexed by the byte minus 0x80, so the order of the entries is the mapping: byte 0x81 takes
// entry 1, 0x00FC.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Has no four-byte form, so c must be below 0x10000, as every table entry is. 0x2500 gives E2 94
// 80.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Writes two hex digits only, so value must be below 0x100.
void AppendEscape(std::string& out, unsigned value) {
  static const char hex[] = "0123456789abcdef";
  out += "\\u00";
  out += hex[(value >> 4) & 0xF];
  out += hex[value & 0xF];
}

// A character below 0x80 inside a JSON string.
void AppendAscii(std::string& out, unsigned char c) {
  if (c == '"') out += "\\\"";
  else if (c == '\\') out += "\\\\";
  else if (c < 0x20 || c == 0x7F) AppendEscape(out, c);
  else out += static_cast<char>(c);
}

}  // namespace

// The byte at "at" is read before any length check, so "at" must be less than text.size().
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char b = byte(at);
  if (b < 0x80) return 1;
  std::size_t length;
  std::uint32_t low = 0x80, high = 0xBF;  // the range of the second byte
  // 0xC0 and 0xC1 end in the 0 case, as they could only begin overlong forms of characters below
  // 0x80.
  if (b >= 0xC2 && b <= 0xDF) length = 2;
  else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    if (b == 0xE0) low = 0xA0;        // no overlong forms
    else if (b == 0xED) high = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    if (b == 0xF0) low = 0x90;
    else if (b == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // Must precede the reads below: a text ending in E2 82 needs three bytes but has two.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  return length;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = Utf8SequenceLength(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string DosTextToUtf8(std::string_view text) {
  std::string out;
  for (char ch : text) {
    // Where char is signed, a byte from 0x80 up would be negative without this cast and miss the
    // table.
    auto c = static_cast<unsigned char>(ch);
    AppendUtf8(out, c < 0x80 ? c : kCp437High[c - 0x80]);
  }
  return out;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = Utf8SequenceLength(text, i);
    if (n == 1) {
      AppendAscii(out, static_cast<unsigned char>(text[i]));
    } else if (n > 1) {
      out.append(text.substr(i, n));
    } else {
      // Only one byte is skipped, so the next is judged afresh: ED A0 80 gives three replacements.
      out += "\\ufffd";
      n = 1;
    }
    i += n;
  }
  return out + "\"";
}

std::string JsonByteString(std::string_view bytes) {
  std::string out = "\"";
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) AppendAscii(out, c);
    else AppendEscape(out, c);
  }
  return out + "\"";
}

}  // namespace tav
