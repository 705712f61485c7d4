#include "store/variable_arguments.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tav {
namespace {

// The fields as taken one by one off the buffer, each take removing its
// bytes: what TakeVariableArguments has to read and leave.
VariableArguments TakenOneByOne(const VariableLayout& layout, ByteBuffer& w, int p) {
  VariableArguments a;
  for (int i = 0; i < 6 && layout.Fields[i] != ArgumentField::End; ++i) {
    ArgumentValue& v = a.Values[i];
    switch (layout.Fields[i]) {
      case ArgumentField::Byte:
      case ArgumentField::SignBits: v.Number = TakeByte(w, p); break;
      case ArgumentField::Word: v.Number = TakeWord(w, p); break;
      case ArgumentField::Long: v.Number = TakeLong(w, p); break;
      case ArgumentField::Single: v.Single = TakeSingle(w, p); break;
      case ArgumentField::Counted: v.Counted = TakeString(w, p).Str(); break;
      case ArgumentField::CasePairs:
        v.Number = TakeByte(w, p);
        for (int k = 0; k < v.Number; ++k) {
          CasePair pair;
          pair.Constant = TakeSingle(w, p);
          pair.Result = TakeString(w, p).Str();
          a.Pairs.push_back(pair);
        }
        a.Final = TakeString(w, p).Str();
        break;
      case ArgumentField::End: break;
    }
  }
  return a;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every layout of both tables, over buffers that hold their fields, end
// inside them, or hold counted texts longer than what follows, from the
// first position, a later one, and one before the buffer.
TEST(TakeVariableArguments, ReadsAndLeavesWhatTakingEachFieldDoes) {
  std::vector<VariableLayout> layouts(std::begin(TemplateVariableLayouts), std::end(TemplateVariableLayouts));
  layouts.insert(layouts.end(), std::begin(DescriptionVariableLayouts), std::end(DescriptionVariableLayouts));
  std::vector<std::string> buffers = {"", std::string(1, '\x03'), "\x02" "ab\x01" "c", std::string(40, '\x01')};
  std::uint32_t seed = 12345;
  for (int n = 0; n < 60; ++n) {
    std::string bytes;
    int length = n % 30;
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245u + 12345u;
      // Small bytes often, so that counts and text lengths fit sometimes.
      bytes += static_cast<char>((seed >> 16) % (n % 2 ? 6 : 256));
    }
    buffers.push_back(bytes);
  }
  for (const VariableLayout& layout : layouts)
    for (const std::string& bytes : buffers)
      for (int p : {0, 1, 2, 5}) {
        ByteBuffer expectedRest = bytes, rest = bytes;
        VariableArguments expected = TakenOneByOne(layout, expectedRest, p);
        VariableArguments got = TakeVariableArguments(layout, rest, p);
        SCOPED_TRACE(testing::Message() << "p " << p << " bytes " << ByteBuffer(bytes));
        EXPECT_EQ(rest, expectedRest);
        for (int i = 0; i < 6; ++i) {
          EXPECT_EQ(got.Values[i].Number, expected.Values[i].Number) << i;
          EXPECT_TRUE(SameBits(got.Values[i].Single, expected.Values[i].Single)) << i;
          EXPECT_EQ(got.Values[i].Counted, expected.Values[i].Counted) << i;
        }
        ASSERT_EQ(got.Pairs.size(), expected.Pairs.size());
        for (std::size_t k = 0; k < got.Pairs.size(); ++k) {
          EXPECT_TRUE(SameBits(got.Pairs[k].Constant, expected.Pairs[k].Constant)) << k;
          EXPECT_EQ(got.Pairs[k].Result, expected.Pairs[k].Result) << k;
        }
        EXPECT_EQ(got.Final, expected.Final);
      }
}

}  // namespace
}  // namespace tav
