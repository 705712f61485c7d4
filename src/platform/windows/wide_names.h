// Names on Windows: the platform layer holds every name and path in UTF-8
// and calls only the wide-character (W) functions, so that a name outside
// the ANSI code page is never turned into "?" (a wildcard that would match
// other files) on its way to or from the file system. The functions below
// take and give UTF-8 and have the W functions' results.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tav {

// UTF-8 to UTF-16 and back; bytes that are no UTF-8 become U+FFFD, which no
// file name holds, so that such a text never names a file by accident.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// WIN32_FIND_DATA with the name in UTF-8.
struct FindData {
  DWORD dwFileAttributes = 0;
  FILETIME ftCreationTime{};
  FILETIME ftLastAccessTime{};
  FILETIME ftLastWriteTime{};
  DWORD nFileSizeHigh = 0;
  DWORD nFileSizeLow = 0;
  DWORD dwReserved0 = 0;
  std::string cFileName;
};
HANDLE FindFirstFileU(const char* pattern, FindData* data);
BOOL FindNextFileU(HANDLE search, FindData* data);

inline DWORD GetFileAttributesU(const char* path) { return GetFileAttributesW(Wide(path).c_str()); }
inline BOOL SetFileAttributesU(const char* path, DWORD attributes) {
  return SetFileAttributesW(Wide(path).c_str(), attributes);
}
inline BOOL GetFileAttributesExU(const char* path, GET_FILEEX_INFO_LEVELS level, void* data) {
  return GetFileAttributesExW(Wide(path).c_str(), level, data);
}
inline HANDLE CreateFileU(const char* path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                          DWORD disposition, DWORD flags, HANDLE templateFile) {
  return CreateFileW(Wide(path).c_str(), access, share, security, disposition, flags, templateFile);
}
inline BOOL DeleteFileU(const char* path) { return DeleteFileW(Wide(path).c_str()); }
inline BOOL MoveFileExU(const char* from, const char* to, DWORD flags) {
  return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), flags);
}
inline BOOL CreateDirectoryU(const char* path, LPSECURITY_ATTRIBUTES security) {
  return CreateDirectoryW(Wide(path).c_str(), security);
}
inline BOOL RemoveDirectoryU(const char* path) { return RemoveDirectoryW(Wide(path).c_str()); }
inline BOOL SetCurrentDirectoryU(const char* path) { return SetCurrentDirectoryW(Wide(path).c_str()); }
inline BOOL GetDiskFreeSpaceExU(const char* path, PULARGE_INTEGER available, PULARGE_INTEGER total,
                                PULARGE_INTEGER free) {
  return GetDiskFreeSpaceExW(Wide(path).c_str(), available, total, free);
}
// The current directory and the temporary one, in UTF-8; empty on failure.
std::string CurrentDirectoryU();
std::string TempPathU();

}  // namespace tav
