/*
 * Exercises the arena through its public calls: where blocks land, how the image grows and
 * shrinks, and what the host keeps in memory once the pages are released. The arena is shared by
 * the whole process, so each test gives back its blocks, and the first one needs to find it empty.
 */
#include "platform/swap_arena.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <vector>

namespace tav {
namespace {

// How many pages of the range the host holds in memory.
std::size_t ResidentPages(const std::uint8_t* base, std::size_t bytes) {
  // mincore fills one byte for each page, so bytes has to be a whole number of pages, as the image
  // size is.
  std::vector<unsigned char> pages(bytes / ArenaPageSize());
  if (mincore(const_cast<std::uint8_t*>(base), bytes, pages.data()) != 0) return 0;
  std::size_t resident = 0;
  for (unsigned char p : pages) resident += p & 1;
  return resident;
}

TEST(SwapArena, BlocksAndTheImage) {
  ASSERT_EQ(ArenaImageSize(), 0u);  // nothing is held in this program yet
  auto* a = static_cast<std::uint8_t*>(ArenaAllocate(100, 8));
  auto* b = static_cast<std::uint8_t*>(ArenaAllocate(10000, 64));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 64, 0u);
  EXPECT_GE(b, a + 100);
  EXPECT_EQ(ArenaImageSize() % ArenaPageSize(), 0u);
  EXPECT_GE(ArenaBase() + ArenaImageSize(), b + 10000);
  // The topmost block is used again at once.
  ArenaRelease(b, 10000);
  EXPECT_EQ(ArenaAllocate(10000, 64), b);
  ArenaRelease(b, 10000);
  ArenaRelease(a, 100);
  EXPECT_EQ(ArenaImageSize(), 0u);
  EXPECT_THROW(ArenaAllocate(kArenaRoom + 1, 8), std::bad_alloc);
}

TEST(SwapArena, PagesLeaveMemoryAndComeBackEmpty) {
  const std::size_t bytes = 64 * ArenaPageSize();
  auto* block = static_cast<std::uint8_t*>(ArenaAllocate(bytes, 8));
  for (std::size_t i = 0; i < bytes; ++i) block[i] = 0x5A;
  std::size_t image = ArenaImageSize();
  EXPECT_GE(ResidentPages(ArenaBase(), image), 64u);
  ASSERT_TRUE(ReleaseArenaPages());
  EXPECT_EQ(ResidentPages(ArenaBase(), image), 0u);
  ASSERT_TRUE(TakeBackArenaPages());
  // Both ends read 0 instead of 0x5A: releasing drops the contents, so whoever needs them must
  // copy them out first.
  EXPECT_EQ(block[0], 0);
  EXPECT_EQ(block[bytes - 1], 0);
  ArenaRelease(block, bytes);
}

}  // namespace
}  // namespace tav
