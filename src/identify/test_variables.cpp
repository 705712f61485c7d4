/*
 * Turns the variables in an identifier's description into text drawn from what its tests matched.
 * ExpandDescription hands ExpandTestVariable to ExpandVariableItems as a callback, which takes the
 * arguments by the layout for its index and builds the replacement. The input is the shared
 * MatchText and MatchPosition, so expansion belongs after the identifier's tests and before
 * MatchText is emptied for the next.
 */
#include "identify/test_variables.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "store/variable_arguments.h"
#include "store/variable_items.h"
#include "identify/match_values.h"
#include "store/compiled_text.h"
#include "text/string_utils.h"

namespace tav {
namespace {

// The piece of MatchText that @STR and @SHR work on.
Text MatchPiece(int index, int length, int max) {
  Text piece;
  if (index < 1 || index > MatchText.Length()) return piece;
  int start = index;
  int count;
  // The byte at index is a length prefix: for bytes 3,'A','B','C','D' the piece is "ABC".
  if (length == -1) {
    count = MatchText.ByteAt(index);
    start = index + 1;
  } else if (length == -2) {
    count = 0;
    while (start + count <= MatchText.Length() && count < max && MatchText.ByteAt(start + count) != 0) ++count;
  } else {
    count = length < 0 ? -length : length;
  }
  // A length prefix in the last byte of MatchText leaves nothing behind it, so the piece is empty.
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

// The bit relations can surprise: 3.0 (0x40400000) holds all bits of 2.0 (0x40000000) but not
// those of 1.0 (0x3F800000). An unknown code never holds.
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
  if (index < 0 || index > 7) return Text();
  VariableArguments a = TakeVariableArguments(DescriptionVariableLayouts[index], w, p);
  // The same stored byte reads differently by accessor: 255 becomes -1 through signedByte, which
  // selects the length prefix in MatchPiece.
  auto byte = [&](int i) { return static_cast<std::uint8_t>(a.Values[i].Number); };
  auto signedByte = [&](int i) { return static_cast<std::int8_t>(a.Values[i].Number); };
  switch (index) {
    case kVarPOS: {
      // The sign is dropped: position 78 with argument -100 gives "22".
      std::int64_t v = MatchPosition + a.Values[0].Number;
      return Text(std::to_string(v < 0 ? -v : v));
    }
    case kVarCHR: {
      Text one;
      one.Append(static_cast<char>(byte(0)));
      return one;
    }
    case kVarSTR:
    case kVarSHR: {
      int max = byte(2);
      Text piece = MatchPiece(byte(0), signedByte(1), max);
      // Trimming comes before the cut, so blanks in front don't use up max, except for length -2,
      // where MatchPiece has already counted them.
      if (index == kVarSTR) return CutTo(TrimText(piece, BlankSet), max);
      // Only '.' (46) through 'z' (122) survive: "v 1.2-b" becomes "v1.2b".
      CharSet outside;
      outside.AddRange(0, 45);
      outside.AddRange(123, 255);
      return CutTo(DeleteChars(piece, outside), max);
    }
    case kVarVAL: {
      // The sum and the product each in single precision.
      float sum = ReadMatchValue(byte(0), signedByte(1)) + a.Values[4].Single;
      float v = sum * a.Values[5].Single;
      return RealToText(v, byte(2), byte(3));
    }
    case kVarCON:
      return Text(RelationHolds(signedByte(2), ReadMatchValue(byte(0), signedByte(1)), a.Values[3].Single)
                      ? a.Values[4].Counted
                      : a.Values[5].Counted);
    case kVarCAS: {
      float v = ReadMatchValue(byte(0), signedByte(1));
      // Final stands when no pair equals v exactly.
      std::string_view chosen = a.Final;
      for (const CasePair& pair : a.Pairs)
        if (pair.Constant == v) chosen = pair.Result;  // a later equal pair wins
      return Text(chosen);
    }
    default: return Text();  // @SKP: nothing
  }
}

Text ExpandDescription(const Text& description) { return Text(ExpandVariableItems(description, ExpandTestVariable)); }

}  // namespace tav
