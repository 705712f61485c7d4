#include "identify/signature_tests.h"

#include <algorithm>
#include <cstring>

#include "identify/match_values.h"

namespace tav {

bool BytesMatch(const unsigned char* data, const unsigned char* pattern, int count) {
  for (int i = 0; i < count; ++i)
    if (pattern[i] != kWildcardByte && pattern[i] != data[i]) return false;
  return true;
}

namespace {

// A pattern prepared for the scan: the first byte that is no wildcard is
// looked for with memchr, and only its hits are compared in full.
struct ScanPattern {
  const unsigned char* bytes;
  int length;
  int anchor;  // index of the first byte that is no wildcard, -1 for none
};

ScanPattern PrepareScan(std::string_view pattern) {
  ScanPattern s{reinterpret_cast<const unsigned char*>(pattern.data()), static_cast<int>(pattern.size()), -1};
  for (int i = 0; i < s.length; ++i)
    if (s.bytes[i] != kWildcardByte) {
      s.anchor = i;
      break;
    }
  return s;
}

// The first candidate in [0, last] of block (candidate c covers block[c ..
// c + length - 1]) that matches, or -1.
long FindForward(const unsigned char* block, long last, const ScanPattern& s) {
  if (s.anchor < 0) return last >= 0 ? 0 : -1;
  const unsigned char key = s.bytes[s.anchor];
  long c = 0;
  while (c <= last) {
    const void* hit = std::memchr(block + c + s.anchor, key, static_cast<std::size_t>(last - c + 1));
    if (hit == nullptr) return -1;
    c = static_cast<const unsigned char*>(hit) - block - s.anchor;
    if (BytesMatch(block + c, s.bytes, s.length)) return c;
    ++c;
  }
  return -1;
}

const unsigned char* LastByte(const unsigned char* from, unsigned char key, std::size_t count) {
#if defined(__GLIBC__)
  return static_cast<const unsigned char*>(memrchr(from, key, count));
#else
  for (std::size_t i = count; i > 0; --i)
    if (from[i - 1] == key) return from + i - 1;
  return nullptr;
#endif
}

// The last candidate in [0, last] of block that matches, or -1.
long FindBackward(const unsigned char* block, long last, const ScanPattern& s) {
  if (s.anchor < 0) return last;
  const unsigned char key = s.bytes[s.anchor];
  long c = last;
  while (c >= 0) {
    const unsigned char* hit = LastByte(block + s.anchor, key, static_cast<std::size_t>(c + 1));
    if (hit == nullptr) return -1;
    c = hit - block - s.anchor;
    if (BytesMatch(block + c, s.bytes, s.length)) return c;
    --c;
  }
  return -1;
}

// Candidates first..last (file offsets), every one of which leaves room
// for the whole pattern, tried in the given direction. Blocks hold at most
// SearchWindow bytes and overlap by length - 1, so that a pattern spanning
// two blocks is found; going forward, the overlap is kept and only the new
// bytes are read, so the file is read once, straight through.
std::int64_t SearchRange(ProbedFile& file, std::int64_t first, std::int64_t last, bool forward, const ScanPattern& s) {
  static unsigned char buffer[SearchWindow];
  const long room = SearchWindow - s.length + 1;  // candidates per block
  long held = 0;  // forward: bytes of the buffer that already hold file bytes from first on
  while (first <= last) {
    const long count = static_cast<long>(std::min<std::int64_t>(last - first + 1, room));
    const std::int64_t blockStart = forward ? first : last - count + 1;
    const long want = count + s.length - 1;
    const unsigned char* block = CachedProbedBytes(file, blockStart, want);
    long got = want;
    if (block != nullptr) {
      held = 0;
    } else {
      if (!forward) held = 0;
      got = held + ReadProbedFile(file, blockStart + held, want - held, buffer + held);
      block = buffer;
    }
    const long lastInBlock = std::min(got - s.length, count - 1);
    if (lastInBlock >= 0) {
      long c = forward ? FindForward(block, lastInBlock, s) : FindBackward(block, lastInBlock, s);
      if (c >= 0) return blockStart + c;
    }
    if (got < want) return -1;  // the file ended before its recorded size
    if (forward) {
      if (block == buffer) {
        held = got - count;
        std::memmove(buffer, buffer + count, static_cast<std::size_t>(held));
      }
      first += count;
    } else {
      last -= count;
    }
  }
  return -1;
}

void AppendMatch(const unsigned char* bytes, int count) {
  MatchText.Append(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count)));
}

// The base that Position counts from; false when the code needs an
// executable and the file is none.
bool PositionBaseOf(ProbedFile& file, std::int8_t code, std::int64_t previous, std::int64_t& base) {
  base = 0;
  if (code <= 0 || (code >= 2 && code <= 9)) return true;
  if (code == 1) {
    base = previous;
    return true;
  }
  const ExecutableLayout& layout = ProbedLayout(file);
  if (!layout.Executable) return false;
  switch (code) {
    case 11: base = layout.ImageEnd; break;
    case 12: base = layout.HeaderSize; break;
    case 13: base = layout.InitialIp; break;
    case 14: base = layout.EntryOffset; break;
    case 15: base = layout.NewHeaderOffset; break;
    default: break;  // 10, 16 and above: no base, but an executable
  }
  return true;
}

}  // namespace

bool EvaluateTest(ProbedFile& file, const IdentifierTest& test, std::string_view pattern, int k) {
  std::int64_t previous = k > 1 ? MatchPosition : 0;
  MatchPosition = 0;
  const std::int64_t size = file.Size;
  const int length = static_cast<int>(pattern.size());
  if (length >= size) return false;

  const bool marker = test.Position == kSearchMarker || test.Position == -kSearchMarker;
  std::int64_t p = test.Position;
  if (!marker) {
    std::int64_t base;
    if (!PositionBaseOf(file, static_cast<std::int8_t>(test.PositionBase), previous, base)) return false;
    p = base + test.Position;
  }
  const auto* patternBytes = reinterpret_cast<const unsigned char*>(pattern.data());

  if (test.ScanLimit <= 0 && !marker) {
    std::int64_t offset = p >= 0 ? p : size + p;
    MatchPosition = offset;
    if (offset < 0) return false;
    unsigned char bytes[255];
    const unsigned char* at = CachedProbedBytes(file, offset, length);
    if (at == nullptr) {
      if (ReadProbedBytes(file, offset, length, bytes) < length) return false;
      at = bytes;
    }
    if (!BytesMatch(at, patternBytes, length)) return false;
    AppendMatch(at, length);
    return true;
  }

  const std::int64_t anchor = (test.ScanLimit > 0 && !marker) ? p : 0;
  const std::int64_t limit = test.ScanLimit > 0 ? test.ScanLimit : 0;
  const std::int64_t highest = size - length;  // the last candidate that can match
  const ScanPattern scan = PrepareScan(pattern);
  std::int64_t found;
  if (p >= 0) {
    std::int64_t first = anchor;
    std::int64_t last = limit > 0 ? std::min(highest, anchor + limit - 1) : highest;
    found = SearchRange(file, first, last, true, scan);
  } else {
    std::int64_t top = size + anchor - 1;
    std::int64_t bottom = limit > 0 ? std::max<std::int64_t>(0, top - limit + 1) : 0;
    // Candidates above the highest are tried too, but cannot match.
    found = SearchRange(file, bottom, std::min(top, highest), false, scan);
  }
  if (found < 0) return false;
  MatchPosition = found;
  unsigned char bytes[255];
  const unsigned char* at = CachedProbedBytes(file, found, length);
  if (at == nullptr) {
    ReadProbedBytes(file, found, length, bytes);
    at = bytes;
  }
  AppendMatch(at, length);
  return true;
}

}  // namespace tav
