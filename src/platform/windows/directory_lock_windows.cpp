// Windows directory lock: a named mutex of this session for the
// directory's full path (a directory handle cannot be locked), so runs of
// one user in one directory take turns.
#include "platform/directory_lock.h"

#include <cstdint>
#include <string>

#include "platform/file_io.h"
#include "platform/windows/wide_names.h"
#include "platform/windows/windows_internal.h"

namespace tav {

DirectoryLock::DirectoryLock(std::string_view directory) {
  std::string path = ResolveHostPath(directory.empty() ? std::string_view(".") : directory);
  wchar_t wide[MAX_PATH * 4];
  DWORD wideLength = GetFullPathNameW(Wide(path).c_str(), MAX_PATH * 4, wide, nullptr);
  if (wideLength == 0 || wideLength >= MAX_PATH * 4) return;
  const std::string full = Utf8(std::wstring_view(wide, wideLength));
  const DWORD length = static_cast<DWORD>(full.size());
  // The name must hold no backslash: the path's FNV-1a hash, case folded
  // as the file system folds it.
  std::uint64_t hash = 14695981039346656037ull;
  for (DWORD i = 0; i < length; ++i) {
    char c = full[i];
    if (c == '/') c = '\\';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '\\' && i + 1 == length) break;  // "C:\DL\" and "C:\DL" are one directory
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  char name[64];
  wsprintfA(name, "Local\\tav-directory-%08lx%08lx", static_cast<unsigned long>(hash >> 32),
            static_cast<unsigned long>(hash & 0xFFFFFFFFu));
  HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
  if (mutex == nullptr) return;
  DWORD waited = WaitForSingleObject(mutex, INFINITE);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    CloseHandle(mutex);
    return;
  }
  handle_ = reinterpret_cast<HostHandle>(mutex);
}

DirectoryLock::~DirectoryLock() {
  if (handle_ == kNoHostHandle) return;
  HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

}  // namespace tav
