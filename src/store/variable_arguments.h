// The argument bytes of a variable item, taken out field by field by the
// same layout table that the compiler writes them with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/compiled_text.h"
#include "text/buffer_codecs.h"

namespace tav {

// The texts are plain strings: a counted field holds at most 255 bytes by
// its length byte, and an item's arguments are taken for every variable
// expanded, where six counted strings would be filled with zeros each time.
struct ArgumentValue {
  std::int32_t Number = 0;  // Byte and SignBits unsigned, Word and Long signed
  float Single = 0.0f;
  std::string Counted;
};

struct CasePair {
  float Constant = 0.0f;
  std::string Result;  // up to 255 bytes, as its length byte counts
};

struct VariableArguments {
  ArgumentValue Values[6];
  std::vector<CasePair> Pairs;  // of a CasePairs field
  std::string Final;            // the final text of a CasePairs field
};

// Takes the fields of layout from position p of w, removing them.
VariableArguments TakeVariableArguments(const VariableLayout& layout, ByteBuffer& w, int p);

}  // namespace tav
