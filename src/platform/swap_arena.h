// The swap arena: one region of memory for what a run does not need while
// a child program runs (the loaded configuration, the identification
// buffers). While the child runs, the region is written to the swap file
// and its pages are handed back to the host; afterwards it is read in
// again. Memory of the arena is never touched while it is out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

namespace tav {

// Room for what the arena can hold; only pages that are written take memory.
inline constexpr std::size_t kArenaRoom = std::size_t{256} << 20;

// A block of the arena; throws std::bad_alloc when the room is used up or
// the host gives none. zeroFilled, when given, tells whether the block lies
// in room that was never written, which the host gave zero-filled.
void* ArenaAllocate(std::size_t bytes, std::size_t alignment, bool* zeroFilled = nullptr);
// Gives back what ArenaAllocate gave. The topmost block is reused at once;
// when nothing is held any more, the arena starts over.
void ArenaRelease(void* block, std::size_t bytes);

// The image to swap: ArenaImageSize bytes from ArenaBase, every held block
// inside them; whole pages of the host. 0 while nothing is held.
std::uint8_t* ArenaBase();
std::size_t ArenaImageSize();

// Hands the pages of the image back to the host: they leave the resident
// set and cannot be touched until TakeBackArenaPages. False when the host
// refused; the image is then still in place.
bool ReleaseArenaPages();
// The pages back, zero-filled, for the image to be read in. False when the
// host refused.
bool TakeBackArenaPages();

// The host's side of it, one file per host.
void* ReserveArenaRoom(std::size_t bytes);
bool ReleaseArenaRange(void* base, std::size_t bytes);
bool TakeBackArenaRange(void* base, std::size_t bytes);
std::size_t ArenaPageSize();

// For standard containers that keep their elements in the arena.
template <typename T>
struct ArenaAllocator {
  using value_type = T;
  ArenaAllocator() = default;
  template <typename U>
  ArenaAllocator(const ArenaAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (n > kArenaRoom / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(ArenaAllocate(n * sizeof(T), alignof(T)));
  }
  void deallocate(T* p, std::size_t n) { ArenaRelease(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const ArenaAllocator<U>&) const {
    return true;
  }
};

// n default-constructed objects in the arena, for tables that live as long
// as the program.
template <typename T>
T* ArenaArray(std::size_t n) {
  T* items = static_cast<T*>(ArenaAllocate(n * sizeof(T), alignof(T)));
  std::uninitialized_default_construct_n(items, n);
  return items;
}

// The same for a plain record whose default value is all zero bytes: room
// of the arena that was never written is zero-filled already and is left
// untouched, so that a large table takes memory only for the entries that
// are filled in.
template <typename T>
T* ArenaZeroArray(std::size_t n) {
  static_assert(std::is_aggregate_v<T> && std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  bool zeroFilled = false;
  T* items = static_cast<T*>(ArenaAllocate(n * sizeof(T), alignof(T), &zeroFilled));
  if (zeroFilled) return std::launder(items);
  std::uninitialized_default_construct_n(items, n);
  return items;
}

}  // namespace tav
