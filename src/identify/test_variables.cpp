#include "identify/test_variables.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "identify/match_values.h"
#include "store/compiled_text.h"
#include "text/string_utils.h"

namespace tav {
namespace {

std::int8_t TakeSigned(ByteBuffer& w, int p) { return static_cast<std::int8_t>(TakeByte(w, p)); }

// The piece of MatchText that @STR and @SHR work on.
Text MatchPiece(int index, int length, int max) {
  Text piece;
  if (index < 1 || index > MatchText.Length()) return piece;
  int start = index;
  int count;
  if (length == -1) {
    count = MatchText.ByteAt(index);
    start = index + 1;
  } else if (length == -2) {
    count = 0;
    while (start + count <= MatchText.Length() && count < max && MatchText.ByteAt(start + count) != 0) ++count;
  } else {
    count = length < 0 ? -length : length;
  }
  int available = MatchText.Length() - start + 1;
  if (available <= 0) return piece;
  if (count > available) count = available;
  piece = MatchText.View().substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count));
  return piece;
}

Text CutTo(Text s, int max) {
  if (s.Length() > max) s.SetLength(max);
  return s;
}

std::uint32_t SingleBits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

bool RelationHolds(int relation, float v, float c) {
  switch (relation) {
    case 0: return v == c;
    case 1:
    case -1: return v != c;
    case 2: return v >= c;
    case -2: return v <= c;
    case 3: return v > c;
    case -3: return v < c;
    // The bit patterns of the two singles, not of integers.
    case 4: return (SingleBits(v) & SingleBits(c)) == SingleBits(c);
    case -4: return (SingleBits(v) & SingleBits(c)) != SingleBits(c);
    default: return false;
  }
}

}  // namespace

Text ExpandTestVariable(int index, ByteBuffer& w, int p, bool& /*chosenStar*/) {
  switch (index) {
    case kVarPOS: {
      std::int32_t offset = TakeLong(w, p);
      std::int64_t v = static_cast<std::int64_t>(MatchPosition) + offset;
      return LongToText(static_cast<std::int32_t>(v < 0 ? -v : v), 0);
    }
    case kVarCHR: {
      Text one;
      one.Append(static_cast<char>(TakeByte(w, p)));
      return one;
    }
    case kVarSTR:
    case kVarSHR: {
      int at = TakeByte(w, p);
      int length = TakeSigned(w, p);
      int max = TakeByte(w, p);
      Text piece = MatchPiece(at, length, max);
      if (index == kVarSTR) return CutTo(TrimText(piece, BlankSet), max);
      CharSet outside;
      outside.AddRange(0, 45);
      outside.AddRange(123, 255);
      return CutTo(DeleteChars(piece, outside), max);
    }
    case kVarVAL: {
      std::uint8_t at = TakeByte(w, p);
      std::int8_t type = TakeSigned(w, p);
      std::uint8_t width = TakeByte(w, p);
      std::uint8_t decimals = TakeByte(w, p);
      float addend = TakeSingle(w, p);
      float factor = TakeSingle(w, p);
      float sum = ReadMatchValue(at, type) + addend;
      float v = sum * factor;
      return RealToText(v, width, decimals);
    }
    case kVarCON: {
      std::uint8_t at = TakeByte(w, p);
      std::int8_t type = TakeSigned(w, p);
      std::int8_t relation = TakeSigned(w, p);
      float constant = TakeSingle(w, p);
      Text then = TakeString(w, p);
      Text otherwise = TakeString(w, p);
      return RelationHolds(relation, ReadMatchValue(at, type), constant) ? then : otherwise;
    }
    case kVarCAS: {
      std::uint8_t at = TakeByte(w, p);
      std::int8_t type = TakeSigned(w, p);
      int pairs = TakeByte(w, p);
      float v = ReadMatchValue(at, type);
      Text chosen;
      bool found = false;
      for (int i = 0; i < pairs; ++i) {
        float constant = TakeSingle(w, p);
        Text text = TakeString(w, p);
        if (constant == v) {
          chosen = text;
          found = true;
        }
      }
      Text otherwise = TakeString(w, p);
      return found ? chosen : otherwise;
    }
    default: return Text();  // @SKP and codes of no variable: nothing
  }
}

}  // namespace tav
