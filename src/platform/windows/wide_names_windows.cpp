/*
 * Converts between UTF-8 and UTF-16 by measuring first and filling second, and builds the find and
 * directory calls on top of that. Failures keep the Win32 form for searches and become an empty
 * string for directories.
 */
#include "platform/windows/wide_names.h"

namespace tav {

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return std::wstring();
  // Flags 0 makes bad bytes turn into U+FFFD instead of failing the call. The explicit length
  // means no terminator is counted in n.
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

namespace {

void CopyFound(const WIN32_FIND_DATAW& w, FindData* data) {
  data->dwFileAttributes = w.dwFileAttributes;
  data->ftCreationTime = w.ftCreationTime;
  data->ftLastAccessTime = w.ftLastAccessTime;
  data->ftLastWriteTime = w.ftLastWriteTime;
  data->nFileSizeHigh = w.nFileSizeHigh;
  data->nFileSizeLow = w.nFileSizeLow;
  data->dwReserved0 = w.dwReserved0;
  // The name is a zero-terminated array, so the view made from it stops at the first zero.
  data->cFileName = Utf8(w.cFileName);
}

}  // namespace

HANDLE FindFirstFileU(const char* pattern, FindData* data) {
  WIN32_FIND_DATAW w;
  HANDLE h = FindFirstFileW(Wide(pattern).c_str(), &w);
  // On failure data keeps what it held before.
  if (h != INVALID_HANDLE_VALUE) CopyFound(w, data);
  return h;
}

BOOL FindNextFileU(HANDLE search, FindData* data) {
  WIN32_FIND_DATAW w;
  if (!FindNextFileW(search, &w)) return FALSE;
  CopyFound(w, data);
  return TRUE;
}

std::string CurrentDirectoryU() {
  DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return std::string();
  std::wstring buffer(n, L'\0');
  // The first count includes the terminator and this one does not: C:\tmp gives 7, then 6, and the
  // resize drops the spare zero.
  n = GetCurrentDirectoryW(n, buffer.data());
  buffer.resize(n);
  return Utf8(buffer);
}

std::string TempPathU() {
  wchar_t buffer[MAX_PATH + 2];
  DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
  // A result larger than the buffer is the size needed, not a length written.
  if (n == 0 || n > MAX_PATH + 1) return std::string();
  return Utf8(std::wstring_view(buffer, n));
}

}  // namespace tav
