/*
 * Checks blocks made by BuildEnvironmentBlock by reading them back, and hand-made blocks for the
 * edge cases, among them a list with no final zero. The size limits are tested right at their
 * borders.
 */
#include "platform/environment_block.h"

#include <gtest/gtest.h>

#include <string>

namespace tav {
namespace {

// Pads s with zero bytes up to size; a longer s would be cut.
EnvironmentBlock Bytes(const std::string& s, std::size_t size) {
  EnvironmentBlock b(s.begin(), s.end());
  b.resize(size, 0);
  return b;
}

TEST(EnvironmentBlock, BuildRoundsUpAndKeepsFreeRoom) {
  auto block = BuildEnvironmentBlock({"A=1", "PATH=/bin"}, 256);
  ASSERT_TRUE(block);
  // 4 + 10 bytes of entries, the final zero, 256 free: 271, rounded to 272.
  EXPECT_EQ(block->size(), 272u);
  // The explicit length 15 is needed because a plain literal would stop at its first zero byte.
  EXPECT_EQ(std::string(block->begin(), block->begin() + 15), std::string("A=1\0PATH=/bin\0\0", 15));
  EXPECT_EQ(EnvironmentBlockUsed(*block), 14u);
  EXPECT_EQ(EnvironmentBlockEntries(*block), (std::vector<std::string>{"A=1", "PATH=/bin"}));
}

TEST(EnvironmentBlock, TooLargeOrBadEntriesGiveNone) {
  // 32512 characters, two zero bytes and 256 free make 32770, over the limit; two characters fewer
  // fit exactly.
  EXPECT_FALSE(BuildEnvironmentBlock({std::string(32768 - 256, 'x')}, 256));
  EXPECT_TRUE(BuildEnvironmentBlock({std::string(32768 - 256 - 2, 'x')}, 256));
  EXPECT_FALSE(BuildEnvironmentBlock({""}, 0));
  EXPECT_FALSE(BuildEnvironmentBlock({std::string("A\0B", 3)}, 0));
}

TEST(EnvironmentBlock, UsedAndEntriesOfOddBlocks) {
  EXPECT_EQ(EnvironmentBlockUsed(Bytes("", 16)), 0u);
  EXPECT_TRUE(EnvironmentBlockEntries(Bytes("", 16)).empty());
  // A list without its final zero runs to the block's end.
  EnvironmentBlock full(16, 'x');
  EXPECT_EQ(EnvironmentBlockUsed(full), 16u);
  EXPECT_EQ(EnvironmentBlockEntries(full), (std::vector<std::string>{std::string(16, 'x')}));
  EXPECT_TRUE(IsValidEnvironmentBlockSize(16));
  EXPECT_TRUE(IsValidEnvironmentBlockSize(32768));
  EXPECT_FALSE(IsValidEnvironmentBlockSize(0));
  // 24 is no multiple of 16; 32784 is one, but exceeds the limit.
  EXPECT_FALSE(IsValidEnvironmentBlockSize(24));
  EXPECT_FALSE(IsValidEnvironmentBlockSize(32784));
}

}  // namespace
}  // namespace tav
