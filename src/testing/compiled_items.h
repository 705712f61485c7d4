// For tests only: the bytes of compiled texts built by hand, item by item,
// as the compiler writes them.
#pragma once

#include <cstdint>
#include <string>

#include "store/compiled_text.h"
#include "text/buffer_codecs.h"

namespace tavtest {

// A variable item: the marker and the code byte of the variable with list
// index `index` and its trailing blanks; its argument bytes follow.
inline std::string Var(int index, int blanks = 0) {
  return std::string{static_cast<char>(tav::VariableMarker), static_cast<char>(tav::ItemCode(index, blanks))};
}
// A keyword item of a command template.
inline std::string Key(int index, int blanks = 0) {
  return std::string{static_cast<char>(tav::KeywordMarker), static_cast<char>(tav::ItemCode(index, blanks))};
}
inline std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }
inline std::string Long(std::int32_t v) { return tav::LongBytes(v).Str(); }
inline std::string Single(float v) { return tav::SingleBytes(v).Str(); }
inline std::string Counted(const std::string& s) { return Byte(static_cast<int>(s.size())) + s; }

}  // namespace tavtest
