/*
 * Adds up the sizes of the files below a directory and reads a volume's free and total bytes. The
 * walk holds one find handle per open level and calls itself for subdirectories; a directory it
 * cannot list adds 0 bytes, so the sum covers only what could be read.
 */
#include "platform/disk_usage.h"

#include <string>

#include "platform/windows/wide_names.h"
#include "platform/windows/windows_internal.h"

namespace tav {
namespace {

std::int64_t BytesIn(const std::string& directory, int depth) {
  FindData found;
  HANDLE search = FindFirstFileU((directory + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  std::int64_t bytes = 0;
  do {
    std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    // A junction or a link is not followed.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (depth < 4096) bytes += BytesIn(directory + "\\" + name, depth + 1);
    } else {
      // The size comes in two 32-bit halves: high 1 and low 5 make 4294967301 bytes.
      bytes += (static_cast<std::int64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    }
  } while (FindNextFileU(search, &found));
  FindClose(search);
  return bytes;
}

}  // namespace

// Trailing separators go, but a path of three characters such as "C:\" keeps its own.
std::int64_t BytesBelow(std::string_view path) {
  std::string p(path);
  while (p.size() > 3 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
  return BytesIn(p, 0);
}

FileSystemSpace SpaceOf(std::string_view path) {
  FileSystemSpace space;
  ULARGE_INTEGER free, total;
  if (!GetDiskFreeSpaceExU(std::string(path).c_str(), &free, &total, nullptr)) return space;
  space.Free = static_cast<std::int64_t>(free.QuadPart);
  space.Total = static_cast<std::int64_t>(total.QuadPart);
  return space;
}

}  // namespace tav
