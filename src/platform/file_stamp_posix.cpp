// POSIX implementation of file stamps: modification time and write bits.
#include "platform/file_stamp.h"

#include <sys/stat.h>
#include <time.h>

#include <cerrno>

namespace tav {
namespace {

// The constant false lets callers record the error and fail in one statement.
bool Fail(int hostError) {
  SetLastDosError(DosErrorFromHost(hostError));
  return false;
}

}  // namespace

bool ReadHostFileStamp(HostFile file, DosFileStamp& stamp) {
  struct stat st;
  if (fstat(file, &st) != 0) return Fail(errno);
  struct tm local;
  if (!localtime_r(&st.st_mtime, &local)) return Fail(EINVAL);
  // struct tm counts years from 1900 and months from 0: 124 and 2 become 2024 and 3.
  stamp = PackDosStamp({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec});
  return true;
}

bool SetHostFileStamp(HostFile file, DosFileStamp stamp) {
  DosCalendarTime t = UnpackDosStamp(stamp);
  struct tm local = {};
  local.tm_year = t.year - 1900;
  local.tm_mon = t.month - 1;  // a stored month 0 or 13..15 is normalised by mktime
  local.tm_mday = t.day;
  local.tm_hour = t.hours;
  local.tm_min = t.minutes;
  local.tm_sec = t.seconds;
  // Lets mktime decide whether daylight saving held on that date; a fixed 0 would shift summer
  // times by an hour.
  local.tm_isdst = -1;
  time_t when = mktime(&local);
  // DOS years start at 1980, so -1 cannot be a real time here.
  if (when == static_cast<time_t>(-1)) return Fail(EINVAL);
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;  // the access time is no part of a DOS stamp
  times[1].tv_sec = when;
  times[1].tv_nsec = 0;
  if (futimens(file, times) != 0) return Fail(errno);
  return true;
}

int HostFileAttributeByte(HostFile file) {
  struct stat st;
  if (fstat(file, &st) != 0) {
    Fail(errno);
    // Returning Fail's false would give 0, a valid attribute byte.
    return -1;
  }
  int attributes = 0;
  if (!(st.st_mode & S_IWUSR)) attributes |= kDosReadOnly;
  if (S_ISDIR(st.st_mode)) attributes |= kDosDirectory;
  if (S_ISREG(st.st_mode)) attributes |= kDosArchive;
  return attributes;
}

bool SetHostFileAttributeByte(HostFile file, std::uint8_t attributes) {
  struct stat st;
  if (fstat(file, &st) != 0) return Fail(errno);
  // Keeps the permission, set-id and sticky bits without the file type.
  mode_t mode = st.st_mode & 07777;
  // Setting then clearing is no round trip: 0664 becomes 0444, then 0644, as only the owner
  // regains write permission.
  if (attributes & kDosReadOnly)
    mode &= static_cast<mode_t>(~(S_IWUSR | S_IWGRP | S_IWOTH));
  else
    mode |= S_IWUSR;
  if (fchmod(file, mode) != 0) return Fail(errno);
  return true;
}

}  // namespace tav
