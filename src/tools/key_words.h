// The key stuffer's command line: words of literal keys and decimal codes,
// turned into the keystrokes it stores.
#pragma once

#include <vector>

#include "text/counted_string.h"

namespace tav {

inline constexpr int kMaxKeystrokes = 30;
using KeystrokeList = CountedString<kMaxKeystrokes>;

struct KeyRequest {
  bool stopFlag = false;  // the word "!": store nothing
  KeystrokeList keystrokes;
};

KeyRequest DecodeKeyWords(const std::vector<Text>& words);

}  // namespace tav
