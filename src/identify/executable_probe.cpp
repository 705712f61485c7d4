/*
 * Reads the first 64 bytes of a file and works out positions in a DOS executable from
 * little-endian values at fixed offsets. The functions that take a path and give a number go
 * through FromFile, which reads the header and passes it to the matching function on header bytes.
 * Those calculate without looking at the signature; IsExecutable is where the read, the signature
 * and the image end are judged together.
 */
#include "identify/executable_probe.h"

#include "platform/file_io.h"
#include "text/little_endian.h"

namespace tav {
namespace {

std::uint32_t WordAt(const ExeHeader& h, int offset) { return little_endian::Word(h.Bytes + offset); }

std::uint32_t LongAt(const ExeHeader& h, int offset) { return little_endian::Long(h.Bytes + offset); }

constexpr std::int32_t kOneMegabyte = 0x100000;

// Runs value on the header of path, or gives -1 when it cannot be read.
template <typename Value>
std::int32_t FromFile(const Text& path, Value value) {
  ExeHeader header;
  if (!ReadExeHeader(path, header)) return -1;
  return value(header);
}

}  // namespace

bool ReadExeHeader(const Text& path, ExeHeader& header) {
  HostFile file = OpenHostFile(path.View(), FileAccess::Read);
  if (file == kNoHostFile) return false;
  // Read into a local header first, so that the caller's header is left as it was when the file is
  // too short.
  ExeHeader read;
  long count = ReadHostFile(file, read.Bytes, kExeHeaderSize);
  CloseHostFile(file);
  if (count != kExeHeaderSize) return false;
  header = read;
  return true;
}

bool HasExeSignature(const ExeHeader& header) {
  std::uint32_t signature = WordAt(header, 0);
  // Read low byte first, "MZ" is 0x5A4D and "ZM" is 0x4D5A.
  return signature == 0x5A4D || signature == 0x4D5A;
}

std::int32_t ImageEndOf(const ExeHeader& header) {
  // 3 pages with 0x100 bytes in the last give 2 * 512 + 256 = 1280. With 0 pages and 100 bytes the
  // result is -412, which IsExecutable turns down.
  return (static_cast<std::int32_t>(WordAt(header, 4)) - 1) * 512 + static_cast<std::int32_t>(WordAt(header, 2));
}

std::int32_t HeaderSizeOf(const ExeHeader& header) { return static_cast<std::int32_t>(WordAt(header, 8)) * 16; }

std::int32_t InitialIpOf(const ExeHeader& header) { return static_cast<std::int32_t>(WordAt(header, 0x14)); }

std::int32_t EntryOffsetOf(const ExeHeader& header) {
  // A code segment near 0xFFFF wraps around the 1 MiB address space; taking
  // 1 MiB off puts the entry at its place in the file.
  std::int32_t sum = HeaderSizeOf(header) + static_cast<std::int32_t>(WordAt(header, 0x16)) * 16 + InitialIpOf(header);
  // A header of 32 bytes, segment 0xFFF0 and IP 0x100 sum to 1 MiB + 32, so the entry is at 32. A
  // sum of exactly 1 MiB is kept.
  return sum > kOneMegabyte ? sum - kOneMegabyte : sum;
}

std::int32_t NewHeaderOffsetOf(const ExeHeader& header) { return static_cast<std::int32_t>(LongAt(header, 0x3C)); }

bool IsExecutable(const Text& path) {
  ExeHeader header;
  return ReadExeHeader(path, header) && HasExeSignature(header) && ImageEndOf(header) > 0;
}

std::int32_t ImageEnd(const Text& path) { return FromFile(path, ImageEndOf); }
std::int32_t HeaderSize(const Text& path) { return FromFile(path, HeaderSizeOf); }
std::int32_t InitialIp(const Text& path) { return FromFile(path, InitialIpOf); }
std::int32_t EntryOffset(const Text& path) { return FromFile(path, EntryOffsetOf); }
std::int32_t NewHeaderOffset(const Text& path) { return FromFile(path, NewHeaderOffsetOf); }

}  // namespace tav
