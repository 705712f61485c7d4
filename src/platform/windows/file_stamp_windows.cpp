// Windows implementation of the stamps of open files.
#include "platform/file_stamp.h"

#include "platform/windows/windows_internal.h"

namespace tav {

// Uses the same conversion as GetDosFileTime, so handle and path give the same local time.
bool ReadHostFileStamp(HostFile file, DosFileStamp& stamp) {
  FILETIME written;
  if (!GetFileTime(HandleOf(file), nullptr, nullptr, &written)) return FailWithLastError();
  stamp = StampOfPacked(DosTimeFromFileTime(written));
  return true;
}

bool SetHostFileStamp(HostFile file, DosFileStamp stamp) {
  std::int64_t when = HostTimeFromDos(PackedOfStamp(stamp));
  // A stamp that is no real date, such as one with month 0, is refused before the file is touched.
  if (when == -1) {
    SetLastDosError(kDosAccessDenied);
    return false;
  }
  FILETIME written = FileTimeFromSeconds(when);
  if (!SetFileTime(HandleOf(file), nullptr, nullptr, &written)) return FailWithLastError();
  return true;
}

int HostFileAttributeByte(HostFile file) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(HandleOf(file), &info)) {
    FailWithLastError();
    return -1;
  }
  // The hidden bit is left out of the answer; -1 stands for failure.
  return DosAttributesOf(info.dwFileAttributes) & ~kHiddenAttribute;
}

bool SetHostFileAttributeByte(HostFile file, std::uint8_t attributes) {
  FILE_BASIC_INFO info;
  // The structure also holds the file's times. Reading it first means that writing it back below
  // keeps them.
  if (!GetFileInformationByHandleEx(HandleOf(file), FileBasicInfo, &info, sizeof info)) return FailWithLastError();
  DWORD current = info.FileAttributes;
  DWORD wanted = (attributes & kReadOnlyAttribute) ? current | FILE_ATTRIBUTE_READONLY
                                                   : current & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  if (wanted == current) return true;
  // Attributes of 0 in this structure mean "leave unchanged", so clearing the last bit needs
  // FILE_ATTRIBUTE_NORMAL.
  info.FileAttributes = wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted;
  if (!SetFileInformationByHandle(HandleOf(file), FileBasicInfo, &info, sizeof info)) return FailWithLastError();
  return true;
}

}  // namespace tav
