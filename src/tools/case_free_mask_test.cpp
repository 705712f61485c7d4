/*
 * Compares whole patterns with the exact text expected for each mask, the empty mask included.
 */
#include "tools/case_free_mask.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

// In "A[1]" the "]" needs no escape, since "[[]" is already closed. Byte 0xC4 is no ASCII letter
// and stays.
TEST(CaseFreePattern, LettersTakeBothCasesAndTheRestKeepsItsMeaning) {
  struct Case {
    const char* mask;
    const char* pattern;
  };
  for (Case c : {Case{"README.TXT", "[Rr][Ee][Aa][Dd][Mm][Ee].[Tt][Xx][Tt]"},
                 Case{"mixed.Txt", "[Mm][Ii][Xx][Ee][Dd].[Tt][Xx][Tt]"},
                 Case{"*/*", "*/*"},
                 Case{"SUB/?1*", "[Ss][Uu][Bb]/?1*"},
                 Case{"A[1]", "[Aa][[]1]"},
                 Case{"B\\C", "[Bb]\\\\[Cc]"},
                 Case{"-X", "-[Xx]"},
                 Case{"\xc4", "\xc4"},
                 Case{"", ""}}) {
    EXPECT_EQ(CaseFreePattern(c.mask), c.pattern) << c.mask;
  }
}

}  // namespace
}  // namespace tav
