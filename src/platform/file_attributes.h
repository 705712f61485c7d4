// The DOS attribute byte and the packed DOS time of host files.
//
// On POSIX: read-only when the owner may not write, hidden when the name
// begins with ".", directory for directories, archive on every regular file,
// system never. Setting the byte changes only the write permission.
#pragma once

#include <cstdint>
#include <string_view>

namespace tav {

inline constexpr std::uint8_t kReadOnlyAttribute = 0x01;
inline constexpr std::uint8_t kHiddenAttribute = 0x02;
inline constexpr std::uint8_t kSystemAttribute = 0x04;
inline constexpr std::uint8_t kVolumeAttribute = 0x08;
inline constexpr std::uint8_t kDirectoryAttribute = 0x10;
inline constexpr std::uint8_t kArchiveAttribute = 0x20;

// The attribute byte of path (resolved without regard to case), or -1 with
// a DOS error for LastDosError.
int GetDosAttributes(std::string_view path);
// Only kReadOnlyAttribute has an effect: set, every write bit goes; clear,
// the owner may write again.
bool SetDosAttributes(std::string_view path, std::uint8_t attributes);

// Packed DOS date (high word) and time (low word): local time, two-second
// resolution, clamped to 1980-01-01 00:00:00 .. 2107-12-31 23:59:58.
std::uint32_t PackDosTime(int year, int month, int day, int hour, int minute, int second);
std::uint32_t DosTimeFromHost(std::int64_t hostSeconds);  // seconds since 1970, UTC
std::int64_t HostTimeFromDos(std::uint32_t dosTime);
// The modification time of path, packed; 0 when it cannot be read.
std::uint32_t GetDosFileTime(std::string_view path);

// The modification time in seconds since 1970 (UTC), or -1; setting it
// keeps the access time.
std::int64_t HostModificationTime(std::string_view path);
bool SetHostModificationTime(std::string_view path, std::int64_t hostSeconds);

// Free bytes on the file system holding path, or -1.
std::int64_t FreeDiskSpace(std::string_view path);

}  // namespace tav
