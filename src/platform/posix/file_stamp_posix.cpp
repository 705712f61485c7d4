// POSIX implementation of the stamps of open files.
#include "platform/file_stamp.h"

#include <sys/stat.h>
#include <time.h>

#include <cerrno>

#include "platform/posix/posix_internal.h"

namespace tav {

bool ReadHostFileStamp(HostFile file, DosFileStamp& stamp) {
  struct stat st;
  if (fstat(file.Handle, &st) != 0) return FailWithHostError(errno);
  stamp = StampOfPacked(DosTimeFromHost(st.st_mtime));
  return true;
}

bool SetHostFileStamp(HostFile file, DosFileStamp stamp) {
  // A stored month 0 or 13 to 15 is carried over by the host's calendar.
  std::int64_t when = HostTimeFromDos(PackedOfStamp(stamp));
  if (when == -1) {
    SetLastDosError(kDosAccessDenied);
    return false;
  }
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;  // the access time is no part of a DOS stamp
  times[1].tv_sec = static_cast<time_t>(when);
  times[1].tv_nsec = 0;
  if (futimens(file.Handle, times) != 0) return FailWithHostError(errno);
  return true;
}

int HostFileAttributeByte(HostFile file) {
  struct stat st;
  if (fstat(file.Handle, &st) != 0) {
    FailWithHostError(errno);
    return -1;
  }
  return DosAttributesOf(std::string_view(), st);
}

bool SetHostFileAttributeByte(HostFile file, std::uint8_t attributes) {
  struct stat st;
  if (fstat(file.Handle, &st) != 0) return FailWithHostError(errno);
  if (fchmod(file.Handle, ModeForDosAttributes(st.st_mode, attributes)) != 0) return FailWithHostError(errno);
  return true;
}

}  // namespace tav
