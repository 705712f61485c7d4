#include <windows.h>

#include "platform/swap_arena.h"

namespace tav {

// Committed pages take memory only when they are first written.
void* ReserveArenaRoom(std::size_t bytes) {
  return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

// Decommitted pages are gone at once, and a stray touch while the image is
// out faults instead of reading zeros.
bool ReleaseArenaRange(void* base, std::size_t bytes) { return VirtualFree(base, bytes, MEM_DECOMMIT) != 0; }

bool TakeBackArenaRange(void* base, std::size_t bytes) {
  return VirtualAlloc(base, bytes, MEM_COMMIT, PAGE_READWRITE) == base;
}

std::size_t ArenaPageSize() {
  static const std::size_t size = [] {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return static_cast<std::size_t>(info.dwPageSize);
  }();
  return size;
}

}  // namespace tav
