// Shared by the Windows files of the platform layer only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_io.h"

namespace tav {

inline HANDLE HandleOf(HostFile file) { return reinterpret_cast<HANDLE>(file.Handle); }
inline HostFile FileOf(HANDLE handle) { return HostFile{reinterpret_cast<HostHandle>(handle)}; }

// Leaves the DOS number of a Win32 error for LastDosError; false for the caller.
bool FailWithHostError(DWORD hostError);
inline bool FailWithLastError() { return FailWithHostError(GetLastError()); }

// The DOS attribute byte of Win32 file attributes (the low bits are the DOS
// ones; the rest are Windows' own).
inline std::uint8_t DosAttributesOf(DWORD attributes) {
  return static_cast<std::uint8_t>(attributes & 0x37);
}

// FILETIME (100 ns steps since 1601, UTC) and seconds since 1970 (UTC).
std::int64_t SecondsFromFileTime(const FILETIME& time);
FILETIME FileTimeFromSeconds(std::int64_t seconds);
// The packed DOS date and time, local time, of a FILETIME, clamped.
std::uint32_t DosTimeFromFileTime(const FILETIME& time);

}  // namespace tav
