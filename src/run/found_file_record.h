// One record of the found-file list: a file that the archive search found,
// addressed afterwards only by its number.
//
// The first 103 bytes keep the DOS layout (Name cut to 12 characters,
// Directory to 80, Size at most the largest 32-bit value); on POSIX the
// record grows to 768 bytes and holds the real 64-bit size at offset 104,
// the whole Name at offset 256 and the whole Directory at offset 512, which
// is what readers use, so that no real path is cut and a file over 2 GiB is
// measured from its real end. Numbers are little-endian.
// Header only, so that the identification reads what the search wrote
// without linking the driver.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/counted_string.h"
#include "text/little_endian.h"

namespace tav {

inline constexpr int kFoundFileRecordSize = 768;

struct FoundFileRecord {
  Text Name;
  std::uint8_t Attributes = 0;
  std::int32_t Size = 0;    // the DOS field: clamped to 2^31 - 1
  std::int64_t HostSize = 0;  // the real size
  std::uint32_t Time = 0;  // packed DOS date and time
  Text Directory;          // ends with the separator; Directory + Name opens the file
};

namespace found_file_layout {
inline constexpr int kShortName = 0;        // CountedString<12>
inline constexpr int kAttributes = 13;
inline constexpr int kSize = 14;
inline constexpr int kTime = 18;
inline constexpr int kShortDirectory = 22;  // CountedString<80>
inline constexpr int kHostSize = 104;       // 64 bits
inline constexpr int kName = 256;           // CountedString<255>
inline constexpr int kDirectory = 512;      // CountedString<255>

inline void PutCounted(std::uint8_t* bytes, int offset, std::string_view text, std::size_t maximum) {
  std::size_t n = std::min(text.size(), maximum);
  bytes[offset] = static_cast<std::uint8_t>(n);
  std::memcpy(bytes + offset + 1, text.data(), n);
}

inline std::string_view GetCounted(const std::uint8_t* bytes, int offset) {
  return std::string_view(reinterpret_cast<const char*>(bytes + offset + 1), bytes[offset]);
}

}  // namespace found_file_layout

// Writes record into bytes[0..kFoundFileRecordSize); the reserved bytes are 0.
inline void EncodeFoundFileRecord(const FoundFileRecord& record, std::uint8_t* bytes) {
  using namespace found_file_layout;
  std::memset(bytes, 0, kFoundFileRecordSize);
  PutCounted(bytes, kShortName, record.Name.View(), 12);
  bytes[kAttributes] = record.Attributes;
  little_endian::PutLong(bytes + kSize, static_cast<std::uint32_t>(record.Size));
  little_endian::PutLong(bytes + kTime, record.Time);
  PutCounted(bytes, kShortDirectory, record.Directory.View(), 80);
  little_endian::PutLong(bytes + kHostSize, static_cast<std::uint32_t>(record.HostSize));
  little_endian::PutLong(bytes + kHostSize + 4, static_cast<std::uint32_t>(static_cast<std::uint64_t>(record.HostSize) >> 32));
  PutCounted(bytes, kName, record.Name.View(), 255);
  PutCounted(bytes, kDirectory, record.Directory.View(), 255);
}

// Fills record from bytes, each text copied only as long as it is.
inline void DecodeFoundFileRecord(const std::uint8_t* bytes, FoundFileRecord& record) {
  using namespace found_file_layout;
  record.Name = GetCounted(bytes, kName);
  record.Attributes = bytes[kAttributes];
  record.Size = little_endian::SignedLong(bytes + kSize);
  record.HostSize = static_cast<std::int64_t>(little_endian::Long(bytes + kHostSize) |
                                              static_cast<std::uint64_t>(little_endian::Long(bytes + kHostSize + 4)) << 32);
  record.Time = little_endian::Long(bytes + kTime);
  record.Directory = GetCounted(bytes, kDirectory);
}

inline FoundFileRecord DecodeFoundFileRecord(const std::uint8_t* bytes) {
  FoundFileRecord record;
  DecodeFoundFileRecord(bytes, record);
  return record;
}

}  // namespace tav
