// The JSON texts of any name: the string form is always valid UTF-8 with
// no raw control character and no unescaped quote, and the byte form gives
// every byte back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/json_text.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  std::abort();
}

// The body of a JSON string between its quotes, as the characters' numbers
// for the escapes this writer uses (\" \\ \u00XX \ufffd); raw bytes kept.
std::string Unescape(const std::string& json, bool& replaced) {
  Check(json.size() >= 2 && json.front() == '"' && json.back() == '"');
  std::string out;
  for (std::size_t i = 1; i + 1 < json.size(); ++i) {
    char c = json[i];
    Check(static_cast<unsigned char>(c) >= 0x20 && c != '"');
    if (c != '\\') {
      out += c;
      continue;
    }
    Check(i + 2 < json.size());
    char e = json[++i];
    if (e == '"' || e == '\\') {
      out += e;
    } else {
      Check(e == 'u' && i + 4 < json.size());
      std::string digits = json.substr(i + 1, 4);
      i += 4;
      if (digits == "fffd") {
        replaced = true;
        out += "\xef\xbf\xbd";
      } else {
        Check(digits[0] == '0' && digits[1] == '0');
        out += static_cast<char>(HexValue(digits[2]) * 16 + HexValue(digits[3]));
      }
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  // The text form: valid UTF-8, the name itself when it is UTF-8.
  const std::string json = tav::JsonString(name);
  Check(tav::IsValidUtf8(json));
  bool replaced = false;
  const std::string back = Unescape(json, replaced);
  if (tav::IsValidUtf8(name)) Check(back == name && !replaced);
  else Check(replaced);
  // The byte form: plain ASCII, every byte back.
  const std::string bytes = tav::JsonByteString(name);
  for (char c : bytes) Check(static_cast<unsigned char>(c) < 0x80);
  bool none = false;
  Check(Unescape(bytes, none) == name && !none);
  Check(tav::IsValidUtf8(tav::DosTextToUtf8(name)));
  return 0;
}
