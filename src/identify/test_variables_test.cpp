// Descriptions with test variables, built byte for byte in the compiled
// form (marker 0xFF, code byte, argument bytes) and expanded against a
// MatchText and MatchPosition set up by hand.
#include <gtest/gtest.h>

#include <string>

#include "identify/match_values.h"
#include "identify/test_variables.h"
#include "store/compiled_text.h"
#include "testing/compiled_items.h"
#include "text/buffer_codecs.h"

namespace tav {
namespace {

using tavtest::Byte;
using tavtest::Counted;
using tavtest::Long;
using tavtest::Single;
using tavtest::Var;

std::string Expand(const std::string& description) {
  return ExpandDescription(Text(description)).Str();
}

void SetMatch(const std::string& bytes, std::int32_t position = 0) {
  MatchText = bytes;
  MatchPosition = position;
}

TEST(ReadMatchValue, EveryTypeCode) {
  SetMatch(std::string("\x01\x02\xFF\xFE\x00\x00\x80\x3F", 8), 77);
  struct Case { int index; int type; float value; };
  const Case cases[] = {
      {0, 3, 77.0f},        // index 0 is MatchPosition whatever the type
      {1, 0, 1.0f},
      {3, 0, 255.0f},
      {3, 1, -1.0f},
      {3, -1, -1.0f},
      {1, 2, 513.0f},       // 01 02 low byte first
      {1, -2, 258.0f},      // high byte first
      {3, 3, -257.0f},      // FF FE as signed, low first: 0xFEFF
      {3, -3, -2.0f},       // FF FE high first: 0xFFFE
      {1, 4, static_cast<float>(static_cast<std::int32_t>(0xFEFF0201u))},
      {5, 5, 1.0f},         // 00 00 80 3F is the single 1.0
      {5, -5, 1.0f},
      {1, 6, 0.0f},         // no such type
      {1, -6, 0.0f},
      {8, 2, 63.0f},        // the second byte lies beyond MatchText: 0
      {9, 0, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadMatchValue(static_cast<std::uint8_t>(c.index), static_cast<std::int8_t>(c.type)), c.value)
        << "index " << c.index << " type " << c.type;
}

TEST(TestVariables, ValFormatsTheScaledValue) {
  // ZIP: 'PK' 3 4 and the version byte 20, shown as 2.0.
  SetMatch(std::string("PK\x03\x04\x14", 5));
  std::string val = Var(kVarVAL) + Byte(5) + Byte(0) + Byte(0) + Byte(1) + Single(0.0f) + Single(0.1f);
  EXPECT_EQ(Expand("ZIP " + val), "ZIP 2.0");
}

TEST(TestVariables, PositionWithOffset) {
  SetMatch("", 4);
  EXPECT_EQ(Expand(Var(kVarPOS) + Long(-10)), "6");
  EXPECT_EQ(Expand(Var(kVarPOS, 2) + Long(0) + "x"), "4  x");
}

TEST(TestVariables, StringPieces) {
  SetMatch(std::string("xy\x04" "ABCDE", 8));
  auto str = [](int var, int index, int length, int max) {
    return Var(var) + Byte(index) + Byte(length & 0xFF) + Byte(max);
  };
  EXPECT_EQ(Expand(str(kVarSTR, 3, -1, 64)), "ABCD");  // length byte first
  EXPECT_EQ(Expand(str(kVarSTR, 4, 3, 64)), "ABC");
  EXPECT_EQ(Expand(str(kVarSTR, 4, 3, 2)), "AB");      // cut to Max
  EXPECT_EQ(Expand(str(kVarSTR, 6, 10, 64)), "CDE");   // MatchText ends first
  EXPECT_EQ(Expand(str(kVarSTR, 20, 3, 64)), "");      // beyond its end

  SetMatch(std::string("AB\0CD", 5));
  EXPECT_EQ(Expand(str(kVarSTR, 1, -2, 64)), "AB");    // up to the zero byte
  EXPECT_EQ(Expand(str(kVarSTR, 4, -2, 64)), "CD");    // or the end
  EXPECT_EQ(Expand(str(kVarSTR, 1, -2, 1)), "A");

  SetMatch(" version 1.0 (beta)");
  EXPECT_EQ(Expand(str(kVarSHR, 1, 19, 64)), "version1.0beta");
  EXPECT_EQ(Expand(str(kVarSTR, 1, 19, 64)), "version 1.0 (beta)");
}

TEST(TestVariables, ConditionByRelation) {
  auto con = [](int relation, float constant) {
    return Var(kVarCON) + Byte(1) + Byte(0) + Byte(relation & 0xFF) + Single(constant) + Counted("then") +
           Counted("else");
  };
  struct Case { int byte; int relation; float constant; const char* result; };
  const Case cases[] = {
      {10, 3, 9, "then"}, {9, 3, 9, "else"},  {9, 0, 9, "then"},   {8, 1, 9, "then"},
      {8, -1, 8, "else"}, {9, 2, 9, "then"},  {9, -2, 8, "else"},  {8, -3, 9, "then"},
      // Bits of the singles: 3.0 is 0x40400000, 2.0 is 0x40000000.
      {3, 4, 2, "then"},  {2, 4, 3, "else"},  {2, -4, 3, "then"},  {9, 5, 9, "else"},
  };
  for (const Case& c : cases) {
    SetMatch(std::string(1, static_cast<char>(c.byte)));
    EXPECT_EQ(Expand(con(c.relation, c.constant)), c.result) << c.byte << " rel " << c.relation;
  }
}

TEST(TestVariables, CaseTakesTheLastEqualPair) {
  std::string cas = Var(kVarCAS) + Byte(1) + Byte(0) + Byte(3) + Single(1) + Counted("a") + Single(2) +
                    Counted("b") + Single(1) + Counted("c") + Counted("z") + "!";
  const std::pair<int, const char*> cases[] = {{1, "c!"}, {2, "b!"}, {3, "z!"}};
  for (auto [value, result] : cases) {
    SetMatch(std::string(1, static_cast<char>(value)));
    EXPECT_EQ(Expand(cas), result);
  }
}

TEST(TestVariables, ExpansionsAreNeverScannedAgain) {
  SetMatch("");
  // @CHR 255 gives the marker byte itself, followed by what would be a
  // code byte: it stays text.
  std::string chr = Var(kVarCHR) + Byte(255) + Byte(ItemCode(kVarCHR, 0)) + Byte(65);
  EXPECT_EQ(Expand(chr), std::string("\xFF\x05" "A", 3));

  SetMatch(std::string("\xFF\x05\x41", 3));
  std::string str = Var(kVarSTR) + Byte(1) + Byte(3) + Byte(64) + "-";
  EXPECT_EQ(Expand(str), std::string("\x05\x41-", 3));  // trimmed of the leading 0xFF only
}

TEST(TestVariables, BareMarkerAndStar) {
  SetMatch("Q");
  // A marker without code byte (@SKP, short @CAS) gives nothing, reads nothing.
  EXPECT_EQ(Expand("a\xFF"), "a");
  EXPECT_EQ(Expand("a\xFF" "b" + Var(kVarCHR) + Byte(66)), "abB");
  // The rest of the description "*": the expansion is not inserted.
  EXPECT_EQ(Expand(Var(kVarCHR) + Byte(66) + "*"), "*");
  EXPECT_EQ(Expand(Var(kVarCHR, 3) + Byte(66) + "*"), "*");
  EXPECT_EQ(Expand("x" + Var(kVarCHR, 1) + Byte(66) + "*"), "xB *");
}

}  // namespace
}  // namespace tav
