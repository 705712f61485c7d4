/*
 * Keeps what the signature tests leave behind and turns it into numbers: the tests append matched
 * bytes to MatchText and set MatchPosition, and ReadMatchValue joins up to four of those bytes in
 * the order its type code asks for.
 */
#include "identify/match_values.h"

#include <cstring>

#include "text/little_endian.h"

namespace tav {

Text MatchText;
std::int64_t MatchPosition = 0;

namespace {

// Byte i (0-based) of the value at Index, 0 past the end of the match.
std::uint32_t MatchByte(int index, int i) {
  int at = index + i;
  return at <= MatchText.Length() ? MatchText.ByteAt(at) : 0u;
}

std::uint32_t LowFirst(int index, int count) {
  // Bytes not filled stay zero, so the two bytes 34 12 become 0x1234 with nothing above them.
  std::uint8_t bytes[4] = {};
  for (int i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(MatchByte(index, i));
  return little_endian::Long(bytes);
}

}  // namespace

float ReadMatchValue(std::uint8_t index, std::int8_t type) {
  if (index == 0) return static_cast<float>(MatchPosition);
  switch (type) {
    case 0: return static_cast<float>(MatchByte(index, 0));
    case 1:
    case -1: return static_cast<float>(static_cast<std::int8_t>(MatchByte(index, 0)));
    case 2: return static_cast<float>(LowFirst(index, 2));
    // Here the high byte comes first: 12 34 gives 0x1234, or 4660.
    case -2: return static_cast<float>((MatchByte(index, 0) << 8) | MatchByte(index, 1));
    case 3: return static_cast<float>(static_cast<std::int16_t>(LowFirst(index, 2)));
    case -3: return static_cast<float>(static_cast<std::int16_t>((MatchByte(index, 0) << 8) | MatchByte(index, 1)));
    // Both signs read the low byte first; beyond 2^24 the float may be rounded.
    case 4:
    case -4: return static_cast<float>(static_cast<std::int32_t>(LowFirst(index, 4)));
    case 5:
    case -5: {
      std::uint32_t bits = LowFirst(index, 4);
      float f;
      std::memcpy(&f, &bits, 4);
      return f;
    }
    default: return 0.0f;
  }
}

}  // namespace tav
