// Windows implementation of attributes, DOS times and free space: the
// attribute byte and the DOS time are the host's own.
#include "platform/file_attributes.h"

#include "platform/file_io.h"
#include "platform/windows/wide_names.h"
#include "platform/windows/windows_internal.h"

namespace tav {
namespace {

constexpr std::int64_t kFileTimeAt1970 = 116444736000000000LL;  // 100 ns steps from 1601
constexpr std::int64_t kFileTimeSteps = 10000000LL;             // per second

// On failure the DOS error is set and time keeps its old value.
bool LastWriteTime(std::string_view path, FILETIME& time) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExU(ResolveHostPath(path).c_str(), GetFileExInfoStandard, &data)) return FailWithLastError();
  time = data.ftLastWriteTime;
  return true;
}

}  // namespace

// Fractions of a second are dropped: 15000000 steps after the 1970 mark gives 1.
std::int64_t SecondsFromFileTime(const FILETIME& time) {
  std::int64_t steps = (static_cast<std::int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return (steps - kFileTimeAt1970) / kFileTimeSteps;
}

FILETIME FileTimeFromSeconds(std::int64_t seconds) {
  std::int64_t steps = seconds * kFileTimeSteps + kFileTimeAt1970;
  FILETIME time{};
  time.dwLowDateTime = static_cast<DWORD>(steps & 0xFFFFFFFF);
  time.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(steps) >> 32);
  return time;
}

// DOS times are local times. The system applies the offset in force now, not the one of the date
// itself, and HostTimeFromDos goes back by the same rule, so the two agree. A time that cannot be
// converted becomes the start of 1980.
std::uint32_t DosTimeFromFileTime(const FILETIME& time) {
  FILETIME local;
  SYSTEMTIME t;
  if (!FileTimeToLocalFileTime(&time, &local) || !FileTimeToSystemTime(&local, &t))
    return PackDosTime(1980, 1, 1, 0, 0, 0);
  return PackDosTime(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond > 59 ? 59 : t.wSecond);
}

// Failure is -1, since 0 is a valid attribute byte.
int GetDosAttributes(std::string_view path) {
  DWORD attributes = GetFileAttributesU(ResolveHostPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    FailWithLastError();
    return -1;
  }
  return DosAttributesOf(attributes);
}

// Only the read-only bit is taken from attributes. Other bits asked for are ignored without an
// error, and those the file already has stay.
bool SetDosAttributes(std::string_view path, std::uint8_t attributes) {
  std::string real = ResolveHostPath(path);
  DWORD current = GetFileAttributesU(real.c_str());
  if (current == INVALID_FILE_ATTRIBUTES) return FailWithLastError();
  DWORD wanted = (attributes & kReadOnlyAttribute) ? current | FILE_ATTRIBUTE_READONLY
                                                   : current & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  if (wanted == current) return true;
  if (!SetFileAttributesU(real.c_str(), wanted)) return FailWithLastError();
  return true;
}

std::uint32_t DosTimeFromHost(std::int64_t hostSeconds) { return DosTimeFromFileTime(FileTimeFromSeconds(hostSeconds)); }

// The high word is the date and the low word the time. Returns -1 when they form no valid date.
std::int64_t HostTimeFromDos(std::uint32_t dosTime) {
  FILETIME local, utc;
  if (!DosDateTimeToFileTime(static_cast<WORD>(dosTime >> 16), static_cast<WORD>(dosTime & 0xFFFF), &local) ||
      !LocalFileTimeToFileTime(&local, &utc))
    return -1;
  return SecondsFromFileTime(utc);
}

// Failure gives 0 here but -1 in HostModificationTime.
std::uint32_t GetDosFileTime(std::string_view path) {
  FILETIME time{};
  return LastWriteTime(path, time) ? DosTimeFromFileTime(time) : 0;
}

std::int64_t HostModificationTime(std::string_view path) {
  FILETIME time{};
  return LastWriteTime(path, time) ? SecondsFromFileTime(time) : -1;
}

bool SetHostModificationTime(std::string_view path, std::int64_t hostSeconds) {
  // The right to write attributes is enough to set a time, and FILE_FLAG_BACKUP_SEMANTICS lets a
  // directory be opened as well.
  HANDLE h = CreateFileU(ResolveHostPath(path).c_str(), FILE_WRITE_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return FailWithLastError();
  FILETIME time = FileTimeFromSeconds(hostSeconds);
  bool done = SetFileTime(h, nullptr, nullptr, &time) != 0;
  // The error is taken before CloseHandle, which may change it.
  if (!done) FailWithLastError();
  CloseHandle(h);
  return done;
}

// Counts the bytes open to the calling user, which a quota can make smaller than the volume's free
// space. An empty path means the current directory.
std::int64_t FreeDiskSpace(std::string_view path) {
  std::string real = ResolveHostPath(path.empty() ? std::string_view(".") : path);
  ULARGE_INTEGER available;
  if (!GetDiskFreeSpaceExU(real.c_str(), &available, nullptr, nullptr)) {
    FailWithLastError();
    return -1;
  }
  return static_cast<std::int64_t>(available.QuadPart);
}

}  // namespace tav
