// POSIX implementation of attributes, DOS times and free space.
#include "platform/file_attributes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>

#include <cerrno>
#include <string>

#include "platform/directory_search.h"
#include "platform/file_io.h"
#include "platform/posix/posix_internal.h"

namespace tav {
std::uint8_t DosAttributesOf(std::string_view name, const struct stat& st) {
  std::uint8_t attributes = 0;
  if ((st.st_mode & S_IWUSR) == 0) attributes |= kReadOnlyAttribute;
  // Hidden comes from the name alone, as the mode has no bit for it.
  if (!name.empty() && name[0] == '.') attributes |= kHiddenAttribute;
  if (S_ISDIR(st.st_mode)) attributes |= kDirectoryAttribute;
  if (S_ISREG(st.st_mode)) attributes |= kArchiveAttribute;
  return attributes;
}

int GetDosAttributes(std::string_view path) {
  std::string real = ResolveHostPath(path);
  struct stat st;
  if (stat(real.c_str(), &st) != 0) {
    FailWithHostError(errno);
    return -1;
  }
  // The name is the resolved one, while stat follows a link: a link ".x" to a plain file is hidden
  // and has the mode of its target.
  return DosAttributesOf(FileNamePart(real), st);
}

// Read-only takes the write bits from everyone, but clearing it gives back only the owner's: 0666
// becomes 0444, then 0644. The other attributes have no effect on the mode.
mode_t ModeForDosAttributes(mode_t current, std::uint8_t attributes) {
  mode_t mode = current & 07777;
  if (attributes & kReadOnlyAttribute) return mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  return mode | S_IWUSR;
}

bool SetDosAttributes(std::string_view path, std::uint8_t attributes) {
  std::string real = ResolveHostPath(path);
  struct stat st;
  if (stat(real.c_str(), &st) != 0) return FailWithHostError(errno);
  mode_t mode = ModeForDosAttributes(st.st_mode, attributes);
  // Without a change chmod is not called, so it cannot fail for a file that belongs to another
  // user.
  if (mode == (st.st_mode & 07777)) return true;
  if (chmod(real.c_str(), mode) != 0) return FailWithHostError(errno);
  return true;
}

std::uint32_t DosTimeFromHost(std::int64_t hostSeconds) {
  time_t seconds = static_cast<time_t>(hostSeconds);
  struct tm local;
  if (!localtime_r(&seconds, &local)) return PackDosTime(1980, 1, 1, 0, 0, 0);
  // A leap second (60) is held at 59.
  return PackDosTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                     local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec);
}

std::int64_t HostTimeFromDos(std::uint32_t dosTime) {
  // The fields from the top are 7 bits of years since 1980, 4 of month, 5 of day, 5 of hour, 6 of
  // minute and 5 of half seconds. 0x2B290DD4 gives 21, 9, 9, 1, 46 and 20: 2001-09-09 01:46:40
  // local time. tm counts years from 1900 and months from 0, hence + 80 and - 1.
  struct tm local{};
  local.tm_year = static_cast<int>((dosTime >> 25) & 0x7F) + 80;
  local.tm_mon = static_cast<int>((dosTime >> 21) & 0x0F) - 1;
  local.tm_mday = static_cast<int>((dosTime >> 16) & 0x1F);
  local.tm_hour = static_cast<int>((dosTime >> 11) & 0x1F);
  local.tm_min = static_cast<int>((dosTime >> 5) & 0x3F);
  local.tm_sec = static_cast<int>(dosTime & 0x1F) * 2;
  // Negative lets mktime find out whether summer time held on that date; 0 would claim standard
  // time.
  local.tm_isdst = -1;
  return static_cast<std::int64_t>(mktime(&local));
}

std::uint32_t GetDosFileTime(std::string_view path) {
  std::string real = ResolveHostPath(path);
  struct stat st;
  if (stat(real.c_str(), &st) != 0) {
    FailWithHostError(errno);
    return 0;
  }
  return DosTimeFromHost(st.st_mtime);
}

std::int64_t HostModificationTime(std::string_view path) {
  std::string real = ResolveHostPath(path);
  struct stat st;
  if (stat(real.c_str(), &st) != 0) {
    FailWithHostError(errno);
    return -1;
  }
  return static_cast<std::int64_t>(st.st_mtime);
}

bool SetHostModificationTime(std::string_view path, std::int64_t hostSeconds) {
  std::string real = ResolveHostPath(path);
  struct timespec times[2];
  times[0].tv_sec = 0;
  // The access time stays as it is; only the second entry, the modification time, is set.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(hostSeconds);
  times[1].tv_nsec = 0;
  if (utimensat(AT_FDCWD, real.c_str(), times, 0) != 0) return FailWithHostError(errno);
  return true;
}

std::int64_t FreeDiskSpace(std::string_view path) {
  // statvfs fails on an empty path, so that stands for the current directory.
  std::string real = ResolveHostPath(path.empty() ? std::string_view(".") : path);
  struct statvfs vfs;
  if (statvfs(real.c_str(), &vfs) != 0) {
    FailWithHostError(errno);
    return -1;
  }
  // Both factors are widened before the multiplication. f_bavail leaves out blocks reserved for
  // privileged users.
  return static_cast<std::int64_t>(vfs.f_bavail) * static_cast<std::int64_t>(vfs.f_frsize);
}

}  // namespace tav
