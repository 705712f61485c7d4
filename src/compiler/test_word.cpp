/*
 * Turns the text of one signature test into its numeric fields and its byte pattern, taking the
 * prefix off before the rest is decoded as character codes.
 */
#include "compiler/test_word.h"

#include <cstdlib>

#include "compiler/keyword_encoding.h"
#include "text/string_utils.h"

namespace tav {

CompiledTestWord CompileTestWord(const Text& word) {
  CompiledTestWord r;
  Text w = ReplaceAll(word, "?", "#63");
  int colon = PositionOf(":", w);
  // A colon in first place leaves the fields at their initial values, but is still removed below.
  if (colon > 1) {
    Text prefix = TranslateChars(CopyText(w, 1, colon - 1), ",", " ");
    std::int32_t number[3];
    for (int i = 0; i < 3; ++i) number[i] = TextToLong(WordAt(prefix, static_cast<std::int16_t>(i + 1)));
    auto magnitude = [](std::int32_t v) { return static_cast<std::uint32_t>(std::llabs(static_cast<long long>(v))); };
    r.Test.Position = number[0];
    // "5,200,1:" and "5,-1,200:" both give position 5, limit 200 and base 1.
    auto second = static_cast<std::int16_t>(number[1] & 0xFFFF);
    if (second >= 0) {
      r.Test.ScanLimit = second;
      r.Test.PositionBase = static_cast<std::uint8_t>(magnitude(number[2]) & 0xFF);
    } else {
      // A negative second number is the base; the limit comes third.
      r.Test.PositionBase = static_cast<std::uint8_t>(magnitude(second) & 0xFF);
      r.Test.ScanLimit = static_cast<std::int16_t>(magnitude(number[2]) & 0xFFFF);
    }
  }
  if (colon > 0) w = DeleteText(w, 1, colon);
  r.Pattern = CharCodesToText(w);
  return r;
}

}  // namespace tav
