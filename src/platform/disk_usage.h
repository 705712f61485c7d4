// What unpacked files take: the bytes below a directory, and the room left
// on its file system.
#pragma once

#include <cstdint>
#include <string_view>

namespace tav {

// The sizes of the regular files below path, added up; symbolic links are
// not followed. 0 for a path that cannot be read.
std::int64_t BytesBelow(std::string_view path);

struct FileSystemSpace {
  std::int64_t Free = -1;   // for the user (without the blocks kept for root)
  std::int64_t Total = -1;  // -1 when the host cannot tell
};
FileSystemSpace SpaceOf(std::string_view path);

}  // namespace tav
