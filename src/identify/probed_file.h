// The file under identification, open once for all identifiers tried on it.
// Fixed tests are served from one read of its head and, when they reach
// there, one read of its tail; other places are read where they lie.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/file_io.h"
#include "text/counted_string.h"

namespace tav {

inline constexpr int kProbeHeadBytes = 4096;
inline constexpr int kProbeTailBytes = 4096;

// The layout of a DOS executable, for the position bases of the tests.
struct ExecutableLayout {
  bool Executable = false;
  std::int32_t ImageEnd = -1;
  std::int32_t HeaderSize = -1;
  std::int32_t InitialIp = -1;
  std::int32_t EntryOffset = -1;
  std::int32_t NewHeaderOffset = -1;
};

struct ProbedFile {
  HostFile File = kNoHostFile;
  std::int64_t Size = 0;  // as recorded by the search
  bool HeadRead = false;
  int HeadLength = 0;
  bool TailRead = false;
  int TailLength = 0;
  std::int64_t TailStart = 0;
  bool LayoutRead = false;
  ExecutableLayout Layout;
  unsigned char Head[kProbeHeadBytes];
  unsigned char Tail[kProbeTailBytes];
};

// Opens path for reading only; false when it cannot be opened.
bool OpenProbedFile(ProbedFile& file, std::string_view path, std::int64_t size);
inline bool OpenProbedFile(ProbedFile& file, const Text& path, std::int64_t size) {
  return OpenProbedFile(file, path.View(), size);
}
void CloseProbedFile(ProbedFile& file);

// Copies up to count bytes from offset into out; returns how many there are.
long ReadProbedBytes(ProbedFile& file, std::int64_t offset, long count, unsigned char* out);

// Points at count bytes from offset inside the cached head or tail, or gives
// nullptr when they are not all there (the caller then reads them).
const unsigned char* CachedProbedBytes(ProbedFile& file, std::int64_t offset, long count);

// Reads count bytes at offset directly from the file, past the caches.
long ReadProbedFile(ProbedFile& file, std::int64_t offset, long count, unsigned char* out);

// The executable layout of the file, measured once on first use.
const ExecutableLayout& ProbedLayout(ProbedFile& file);

}  // namespace tav
