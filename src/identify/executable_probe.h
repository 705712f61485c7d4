// The layout of a DOS executable, read from its 64-byte header: where the
// load image begins and ends (data appended to a program starts behind it),
// the entry point and the offset of a newer header. Every call reads the
// header afresh; -1 stands for a header that cannot be read.
#pragma once

#include <cstdint>

#include "text/counted_string.h"

namespace tav {

inline constexpr int kExeHeaderSize = 64;

struct ExeHeader {
  std::uint8_t Bytes[kExeHeaderSize] = {};
};

// True when the file opened read-only and its first 64 bytes were read.
bool ReadExeHeader(const Text& path, ExeHeader& header);

bool IsExecutable(const Text& path);            // "MZ" or "ZM" and ImageEnd > 0
std::int32_t ImageEnd(const Text& path);        // (pages - 1) * 512 + bytes in the last page
std::int32_t HeaderSize(const Text& path);      // header paragraphs * 16
std::int32_t InitialIp(const Text& path);
std::int32_t EntryOffset(const Text& path);     // wraps at 1 MiB
std::int32_t NewHeaderOffset(const Text& path);

// The same values from a header already read, for tests and callers that
// hold one.
std::int32_t ImageEndOf(const ExeHeader& header);
std::int32_t HeaderSizeOf(const ExeHeader& header);
std::int32_t InitialIpOf(const ExeHeader& header);
std::int32_t EntryOffsetOf(const ExeHeader& header);
std::int32_t NewHeaderOffsetOf(const ExeHeader& header);
bool HasExeSignature(const ExeHeader& header);

}  // namespace tav
