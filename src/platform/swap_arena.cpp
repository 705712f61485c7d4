#include "platform/swap_arena.h"

namespace tav {
namespace {

struct Arena {
  std::uint8_t* Base = nullptr;
  std::size_t Top = 0;   // the end of the topmost block held
  std::size_t Held = 0;  // blocks held
  std::size_t Reached = 0;  // the highest Top so far: the room above it was never written
};

Arena& TheArena() {
  static Arena arena;
  if (arena.Base == nullptr) arena.Base = static_cast<std::uint8_t*>(ReserveArenaRoom(kArenaRoom));
  return arena;
}

std::size_t RoundUp(std::size_t value, std::size_t unit) { return (value + unit - 1) / unit * unit; }

// Every block takes whole units of the usual alignment, so that the next
// block starts right at its end: released from the top down, blocks then
// give all of their room back, with no gap of padding left between them.
std::size_t BlockBytes(std::size_t bytes) { return RoundUp(bytes == 0 ? 1 : bytes, alignof(std::max_align_t)); }

}  // namespace

void* ArenaAllocate(std::size_t bytes, std::size_t alignment, bool* zeroFilled) {
  Arena& arena = TheArena();
  if (arena.Base == nullptr) throw std::bad_alloc();
  if (bytes > kArenaRoom) throw std::bad_alloc();
  bytes = BlockBytes(bytes);
  std::size_t start = RoundUp(arena.Top, alignment < alignof(std::max_align_t) ? alignof(std::max_align_t) : alignment);
  if (start > kArenaRoom || bytes > kArenaRoom - start) throw std::bad_alloc();
  if (zeroFilled) *zeroFilled = start >= arena.Reached;
  arena.Top = start + bytes;
  if (arena.Top > arena.Reached) arena.Reached = arena.Top;
  ++arena.Held;
  return arena.Base + start;
}

void ArenaRelease(void* block, std::size_t bytes) {
  Arena& arena = TheArena();
  if (block == nullptr || arena.Held == 0) return;
  bytes = BlockBytes(bytes);
  auto* p = static_cast<std::uint8_t*>(block);
  if (p + bytes == arena.Base + arena.Top) arena.Top = static_cast<std::size_t>(p - arena.Base);
  if (--arena.Held == 0) arena.Top = 0;
}

std::uint8_t* ArenaBase() { return TheArena().Base; }

std::size_t ArenaImageSize() { return RoundUp(TheArena().Top, ArenaPageSize()); }

bool ReleaseArenaPages() {
  std::size_t size = ArenaImageSize();
  return size == 0 || ReleaseArenaRange(ArenaBase(), size);
}

bool TakeBackArenaPages() {
  std::size_t size = ArenaImageSize();
  return size == 0 || TakeBackArenaRange(ArenaBase(), size);
}

}  // namespace tav
