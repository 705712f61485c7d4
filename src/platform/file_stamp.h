// The last-write time and the attribute byte of an open file, in DOS terms.
// Working on the open file rather than on a name means a symbolic link that
// appears under the name afterwards can never redirect the change.
#pragma once

#include <cstdint>

#include "platform/file_attributes.h"
#include "platform/file_io.h"

namespace tav {

// DOS packed date (bits 9-15 years since 1980, 5-8 month, 0-4 day) and time
// (bits 11-15 hours, 5-10 minutes, 0-4 seconds divided by 2), local time.
struct DosFileStamp {
  std::uint16_t date = 0;
  std::uint16_t time = 0;
};

// The stamp of a packed DOS date and time (date in the high word), and back.
inline DosFileStamp StampOfPacked(std::uint32_t packed) {
  return {static_cast<std::uint16_t>(packed >> 16), static_cast<std::uint16_t>(packed & 0xFFFF)};
}
inline std::uint32_t PackedOfStamp(DosFileStamp stamp) {
  return (static_cast<std::uint32_t>(stamp.date) << 16) | stamp.time;
}

// The modification time, clamped to 1980-01-01..2107-12-31, two-second steps.
bool ReadHostFileStamp(HostFile file, DosFileStamp& stamp);
bool SetHostFileStamp(HostFile file, DosFileStamp stamp);

// The attribute byte as GetDosAttributes gives it, less hidden, which
// depends on a name that an open file does not know; -1 on failure.
int HostFileAttributeByte(HostFile file);
// As SetDosAttributes: only read-only has an effect.
bool SetHostFileAttributeByte(HostFile file, std::uint8_t attributes);

}  // namespace tav
