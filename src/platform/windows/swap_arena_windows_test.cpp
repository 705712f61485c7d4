// The swap arena's pages on Windows: decommitted while the image is out,
// committed again empty.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "platform/swap_arena.h"

namespace tav {
namespace {

TEST(WindowsSwapArena, PagesLeaveAndComeBackEmpty) {
  const std::size_t page = ArenaPageSize();
  const std::size_t bytes = 4 * page;
  auto* base = static_cast<std::uint8_t*>(ReserveArenaRoom(bytes));
  ASSERT_NE(base, nullptr);
  std::memset(base, 0x5A, bytes);
  ASSERT_TRUE(ReleaseArenaRange(base, bytes));
  MEMORY_BASIC_INFORMATION info;
  ASSERT_NE(VirtualQuery(base, &info, sizeof info), 0u);
  EXPECT_EQ(info.State, static_cast<DWORD>(MEM_RESERVE));  // no memory behind it
  ASSERT_TRUE(TakeBackArenaRange(base, bytes));
  for (std::size_t i = 0; i < bytes; i += page) EXPECT_EQ(base[i], 0) << i;
  VirtualFree(base, 0, MEM_RELEASE);
}

}  // namespace
}  // namespace tav
