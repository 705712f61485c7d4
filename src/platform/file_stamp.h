// The last-write time and the attribute byte of an open file, in DOS terms.
// Working on the open file rather than on a name means a symbolic link that
// appears under the name afterwards can never redirect the change.
#pragma once

#include <cstdint>

#include "platform/file_io.h"

namespace tav {

// DOS packed date (bits 9-15 years since 1980, 5-8 month, 0-4 day) and time
// (bits 11-15 hours, 5-10 minutes, 0-4 seconds divided by 2), local time.
struct DosFileStamp {
  std::uint16_t date = 0;
  std::uint16_t time = 0;
};

// The DOS attribute bits that files carry.
inline constexpr std::uint8_t kDosReadOnly = 0x01;
inline constexpr std::uint8_t kDosHidden = 0x02;
inline constexpr std::uint8_t kDosSystem = 0x04;
inline constexpr std::uint8_t kDosDirectory = 0x10;
inline constexpr std::uint8_t kDosArchive = 0x20;

// The modification time, clamped to 1980-01-01..2107-12-31, two-second steps.
bool ReadHostFileStamp(HostFile file, DosFileStamp& stamp);
bool SetHostFileStamp(HostFile file, DosFileStamp stamp);

// Read-only when the owner may not write, directory, archive on every
// regular file; -1 on failure. Hidden depends on the name (a leading "."),
// which an open file does not know.
int HostFileAttributeByte(HostFile file);
// Only read-only has a meaning here: setting it clears every write bit,
// clearing it gives the owner write permission back.
bool SetHostFileAttributeByte(HostFile file, std::uint8_t attributes);

// Pure conversions between the packed form and calendar fields, for the
// host implementation and its tests.
struct DosCalendarTime {
  int year = 1980;  // 1980..2107
  int month = 1;
  int day = 1;
  int hours = 0;
  int minutes = 0;
  int seconds = 0;  // even
};
DosFileStamp PackDosStamp(DosCalendarTime time);  // clamps to the DOS range
DosCalendarTime UnpackDosStamp(DosFileStamp stamp);

}  // namespace tav
