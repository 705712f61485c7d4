// Windows implementation of the file copy.
#include "platform/file_copy.h"

#include <string>

#include "platform/device_names.h"
#include "platform/windows/wide_names.h"
#include "platform/windows/windows_internal.h"

namespace tav {

// Copies through two handles, replacing the target or adding to its end. Only a replacing copy to
// a regular file takes over the source's time and is deleted on failure; a failed append leaves
// the bytes already added.
bool CopyHostFile(std::string_view from, std::string_view to, bool append) {
  std::string source = ResolveHostPath(from);
  std::string target = ResolveHostPath(to);
  HANDLE in = CreateFileU(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  if (in == INVALID_HANDLE_VALUE) return FailWithLastError();
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(in, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseHandle(in);
    return FailWithHostError(ERROR_ACCESS_DENIED);
  }
  DWORD there = GetFileAttributesU(target.c_str());
  if (there != INVALID_FILE_ATTRIBUTES && (there & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseHandle(in);
    return FailWithHostError(ERROR_ACCESS_DENIED);
  }
  // CREATE_ALWAYS empties an existing target, while OPEN_ALWAYS keeps its content.
  HANDLE out = CreateFileU(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, append ? OPEN_ALWAYS : CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) {
    DWORD e = GetLastError();
    CloseHandle(in);
    return FailWithHostError(e);
  }
  // A new handle stands at offset 0, where writing would overwrite the old content.
  if (append) SetFilePointer(out, 0, nullptr, FILE_END);
  // NUL and CON are written to, never stamped or removed.
  bool regular = GetFileType(out) == FILE_TYPE_DISK && DosDeviceOf(to) == DosDevice::None;
  char buffer[65536];
  DWORD error = 0;
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(in, buffer, sizeof buffer, &n, nullptr)) {
      error = GetLastError();
      break;
    }
    if (n == 0) break;
    DWORD written = 0;
    if (!WriteFile(out, buffer, n, &written, nullptr) || written != n) {
      // A short write that reports no error is taken as a full disk.
      error = written != n && GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : GetLastError();
      break;
    }
  }
  // Set after the last write, as each write would renew the time.
  if (!error && !append && regular) SetFileTime(out, nullptr, nullptr, &info.ftLastWriteTime);
  // A failed close counts as a failed copy, but an earlier error is kept.
  if (!CloseHandle(out) && !error) error = GetLastError();
  CloseHandle(in);
  if (error) {
    // The target must be closed by now: its handle does not share deletion.
    if (!append && regular) DeleteFileU(target.c_str());
    return FailWithHostError(error);
  }
  return true;
}

// Volume serial and file index identify a file, so other spellings and hard links match. If either
// path cannot be opened the answer is false.
bool IsSameHostFile(std::string_view a, std::string_view b) {
  BY_HANDLE_FILE_INFORMATION ia, ib;
  auto info = [](std::string_view path, BY_HANDLE_FILE_INFORMATION& i) {
    // Access 0 asks for file information only, not for its data.
    HANDLE h = CreateFileU(ResolveHostPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool got = GetFileInformationByHandle(h, &i) != 0;
    CloseHandle(h);
    return got;
  };
  return info(a, ia) && info(b, ib) && ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

}  // namespace tav
