// The compiled-text encoding, byte for byte, as a table of source texts and
// the bytes they compile to.
#include <gtest/gtest.h>

#include <string>

#include "compiler/keyword_encoding.h"
#include "compiler/test_word.h"
#include "compiler/variable_encoding.h"
#include "store/compiled_text.h"
#include "testing/compiled_items.h"
#include "text/buffer_codecs.h"

namespace tav {
namespace {

// Comparing as std::string makes zero bytes count, which a C string comparison would stop at.
std::string Bytes(const Text& t) { return t.Str(); }
// Takes ints so that values above 127 such as 0xFF can be listed without a narrowing error. Zero
// bytes are kept, where a plain literal would be cut at the first one.
std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}
using tavtest::Single;

// The list decides the meaning of a code: 0xFF 0x09 is @FIL among the template variables and @STR
// among the description variables.
struct EncodingCase {
  const char* source;
  std::string_view list;
  std::string bytes;
};

// An expected empty string means that the whole text is lost, the part before the variable
// included: "a @FIL(1" has no ')' and leaves nothing, not even the "a".
TEST(EncodingTest, TemplatesAndDescriptions) {
  const std::string_view T = TemplateVariableList, D = DescriptionVariableList;
  // Up to three blanks after a variable are added to its code and the rest stay as text: @MSG is
  // 0x1D, so one blank gives 0x1E, and four give 0x20 with one blank left over. #CLS with three
  // blanks becomes 0x04 in the same way, but #END, with its high bit set, keeps its blank as a
  // byte. Numbers wider than a byte are stored low byte first, as in @POS(-2): FE FF FF FF.
  const EncodingCase cases[] = {
      {"#UNP x @FIL(1,8)", T, B({0x7F, 0x0E, 'x', ' ', 0xFF, 0x09, 0x01, 0x08, 0x00})},
      {"@FEX(-3)", T, B({0xFF, 0x05, 0xFD, 0x04, 0x01})},
      {"@FEX(1,-2)", T, B({0xFF, 0x05, 0x01, 0xFE, 0x02})},
      {"@FIL()", T, B({0xFF, 0x09, 0x01, 0x08, 0x00})},
      {"@FIL(,12)", T, B({0xFF, 0x09, 0x01, 0x0C, 0x00})},
      {"@FIL(1,,12)", T, B({0xFF, 0x09, 0x01, 0x0C, 0x00})},
      {"@FIL( 12)", T, B({0xFF, 0x09, 0x01, 0x0C, 0x00})},  // a leading space is an empty argument
      {"@PWD()", T, B({0xFF, 0x0D, 0x02, 0x7F, 0x85})},
      {"@PWD(-s_x)", T, B({0xFF, 0x0D, 0x04, '-', 's', ' ', 'x'})},
      {"@OUT", T, ""},  // no ')' anywhere after it
      {"@OUT()", T, B({0xFF, 0x11, 0x02, 0x7F, 0x89})},
      {"@MSG(a) ", T, B({0xFF, 0x1E, 0x01, 'a', 0x00})},
      {"@MSG(a)    b", T, B({0xFF, 0x20, 0x01, 'a', 0x00, ' ', 'b'})},
      {"@OWR(-o)", T, B({0xFF, 0x19, 0x02, '-', 'o', 0x00})},
      {"@CHF($10,-1)", T, B({0xFF, 0x01, 0x10, 0xFF, 0xFF, 0x00})},
      {"@CHF()", T, B({0xFF, 0x01, 0x00, 0x01, 0x00, 0x00})},
      {"@POS()", D, B({0xFF, 0x01, 0x00, 0x00, 0x00, 0x00})},
      {"@POS(-2)", D, B({0xFF, 0x01, 0xFE, 0xFF, 0xFF, 0xFF})},
      {"@CHR()", D, B({0xFF, 0x05, 0x40})},
      {"@STR(2,-5)", D, B({0xFF, 0x09, 0x02, 0xFB, 0x40})},
      {"@STR(2,5)", D, B({0xFF, 0x09, 0x02, 0x05, 0x05})},
      {"@SHR(1,1,-128)", D, B({0xFF, 0x11, 0x01, 0x01, 0x80})},
      {"@VAL()", D, B({0xFF, 0x0D, 0x01, 0x00, 0x00, 0x00}) + Single(0) + Single(1)},
      {"@CON(1,2,3,0.5,a,b_c)", D, B({0xFF, 0x15, 1, 2, 3}) + Single(0.5f) + B({1, 'a', 3, 'b', ' ', 'c'})},
      {"@VAL(1,0,0,0,1e300,-1e300)", D,  // beyond the single range: infinities
       B({0xFF, 0x0D, 1, 0, 0, 0}) + B({0x00, 0x00, 0x80, 0x7F}) + B({0x00, 0x00, 0x80, 0xFF})},
      {"@CAS(1,0,1,a,2,b,c)", D,
       B({0xFF, 0x1D, 1, 0, 2}) + Single(1) + B({1, 'a'}) + Single(2) + B({1, 'b'}) + B({1, 'c'})},
      {"@CAS(1,0,1,a)", D, B({0xFF, 0x1D, 1, 0, 1}) + Single(1) + B({1, 'a', 0})},
      {"@CAS(1,0,5)", D, B({0xFF})},
      {"@SKP() x", D, B({0xFF, 'x'})},
      {"COPY #", T, B({'C', 'O', 'P', 'Y', ' ', 0x7F, 0x01})},
      {"x #END y", T, B({'x', ' ', 0x7F, 0x8D, ' ', 'y'})},
      {"#CLS   #OFN", T, B({0x7F, 0x04, 0x7F, 0x05})},
      {"#PWD", T, B({0x7F, 0x85})},
      {"#OUT", T, B({0x7F, 0x89})},
      {"a #cls #XYZ 50%", T, "a #cls #XYZ 50%"},  // case counts; unknown pieces stay
      {"a @FIL(1", T, ""},
      {"mail@host", T, "mail@host"},
      {"x @", D, ""},  // a lone '@' is the list's first variable, without its ')'
      {"@FIL(1,8) #UNP", D, "@FIL(1,8) #UNP"},  // not of the description list
  };
  for (const EncodingCase& c : cases) EXPECT_EQ(Bytes(EncodeVariables(c.source, c.list)), c.bytes) << c.source;
}

TEST(EncodingTest, ArgumentBytesFollowTheSharedLayouts) {
  // Every variable's argument bytes have the length its layout gives.
  auto width = [](const VariableLayout& layout, int counted) {
    int n = 0;
    for (ArgumentField f : layout.Fields) {
      if (f == ArgumentField::Byte || f == ArgumentField::SignBits) n += 1;
      if (f == ArgumentField::Word) n += 2;
      if (f == ArgumentField::Long || f == ArgumentField::Single) n += 4;
      // A counted field is a length byte and its characters: for @PWD() the 2 and the bytes 0x7F
      // 0x85 make three.
      if (f == ArgumentField::Counted) n += 1 + counted;
    }
    return n;
  };
  for (int v = 0; v < 8; ++v) {
    // These two indexes belong to the template list; the same numbers name other variables in the
    // description list, whose counted fields are empty by default, hence the 0 passed there.
    int counted = (v == kVarPWD || v == kVarOUT) ? 2 : 0;  // their keyword default
    EXPECT_EQ(VariableArgumentBytes(TemplateVariableList, v, "").Length(), width(TemplateVariableLayouts[v], counted))
        << v;
    // @CAS repeats a value and a text as often as its count says, so adding up each field once
    // cannot give its length.
    if (v != kVarCAS) {
      EXPECT_EQ(VariableArgumentBytes(DescriptionVariableList, v, "").Length(),
                width(DescriptionVariableLayouts[v], 0))
          << v;
    }
  }
}

// The compiler ends a block's identifier section at a line with a keyword, so the numeric codes of
// a test word must not pass for one, while a lone or cut-off keyword must.
TEST(EncodingTest, KeywordHelpers) {
  EXPECT_TRUE(HasKeyword("ARJ x #OFN"));
  EXPECT_TRUE(HasKeyword("#"));
  EXPECT_TRUE(HasKeyword("ab#CL"));
  EXPECT_FALSE(HasKeyword("#80#75#3#4"));
  EXPECT_FALSE(HasKeyword("ARJ x @FIL()"));
  EXPECT_EQ(ReplaceAll("#80#75?", "?", "#63"), "#80#75#63");
  // The search restarts at the front: "aaaa", "aaa", "aa", "a". A single pass would stop at "aa".
  EXPECT_EQ(ReplaceAll("aaaa", "aa", "a"), "a");  // from the front after each
  EXPECT_EQ(ReplaceAll("ab", "a", "aa"), "aab");  // would never end otherwise
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

TEST(EncodingTest, TestWords) {
  struct Case {
    const char* word;
    std::int32_t position;
    std::int16_t limit;
    std::uint8_t base;
    std::string pattern;
  };
  // A negative second number is the base with its sign dropped, and the third is then the limit;
  // otherwise the second is the limit and the third the base. So "-22,-2,1000" and "-22,1000,2"
  // both give limit 1000 and base 2. Pattern codes are decimal: #80#75 is "PK".
  const Case cases[] = {
      {"2:#31#139", 2, 0, 0, B({0x1F, 0x8B})},
      {"#80#75", 0, 0, 0, "PK"},
      {"-22,-2,1000:#80#75#5#6", -22, 1000, 2, B({'P', 'K', 5, 6})},
      {"-22,1000,2:#80#75#5#6", -22, 1000, 2, B({'P', 'K', 5, 6})},
      {"4,-1,10:#1", 4, 10, 1, B({1})},
      {"4,10,1:#1", 4, 10, 1, B({1})},
      {"#80#75?", 0, 0, 0, B({'P', 'K', '?'})},
      {"#80#75#63", 0, 0, 0, B({'P', 'K', '?'})},
      {"X", 0, 0, 0, B({0})},
      {":#65", 0, 0, 0, "A"},
      {"63:#65#66", 63, 0, 0, "AB"},
  };
  for (const Case& c : cases) {
    // The pattern comes back beside the test, not in it, because the record holds only a string
    // number, which the compiler fills in once the pattern is stored.
    CompiledTestWord w = CompileTestWord(c.word);
    EXPECT_EQ(w.Test.Position, c.position) << c.word;
    EXPECT_EQ(w.Test.ScanLimit, c.limit) << c.word;
    EXPECT_EQ(w.Test.PositionBase, c.base) << c.word;
    EXPECT_EQ(Bytes(w.Pattern), c.pattern) << c.word;
  }
}

}  // namespace
}  // namespace tav
