#include <sys/mman.h>
#include <unistd.h>

#include "platform/swap_arena.h"

namespace tav {

// Address room only: the host gives a page when it is first written.
void* ReserveArenaRoom(std::size_t bytes) {
  void* base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return base == MAP_FAILED ? nullptr : base;
}

// A fresh mapping over the range drops its pages at once; without access,
// a stray touch while the image is out faults instead of reading zeros.
bool ReleaseArenaRange(void* base, std::size_t bytes) {
  return mmap(base, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0) != MAP_FAILED;
}

bool TakeBackArenaRange(void* base, std::size_t bytes) { return mprotect(base, bytes, PROT_READ | PROT_WRITE) == 0; }

std::size_t ArenaPageSize() {
  static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

}  // namespace tav
