// Windows implementation of the environment: the process's own Win32
// environment, which CreateProcess hands to children.
#include "platform/environment.h"

#include <windows.h>

#include "platform/windows/wide_names.h"

#include "platform/file_io.h"

namespace tav {
namespace {

bool ValidName(const std::string& name) { return !name.empty() && name.find('=') == std::string::npos; }

}  // namespace

// Returns nullopt for a bad name or a variable that is not set, and an empty string for one that
// is set to nothing.
std::optional<std::string> GetEnvironmentValue(std::string_view name) {
  std::string key(name);
  if (!ValidName(key)) return std::nullopt;
  const std::wstring wideKey = Wide(key);
  std::wstring value(256, L'\0');
  for (;;) {
    // A result of 0 can mean an empty value or a failure; clearing the error first lets the check
    // below tell them apart.
    SetLastError(ERROR_SUCCESS);
    DWORD n = GetEnvironmentVariableW(wideKey.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    // A value that fits gives its length without the final zero, otherwise the size needed with
    // it. For 300 characters the first call returns 301, the buffer grows to 301, and the second
    // call returns 300.
    if (n < value.size()) {
      value.resize(n);
      return Utf8(value);
    }
    value.resize(n);
  }
}

bool SetEnvironmentValue(std::string_view name, std::string_view value) {
  std::string key(name);
  std::string text(value);
  if (!ValidName(key) || !SetEnvironmentVariableW(Wide(key).c_str(), Wide(text).c_str())) {
    SetLastDosError(kDosAccessDenied);
    return false;
  }
  return true;
}

// Passing no value removes the variable; one that was not there counts as removed.
bool UnsetEnvironmentValue(std::string_view name) {
  std::string key(name);
  if (!ValidName(key) || !SetEnvironmentVariableW(Wide(key).c_str(), nullptr)) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return true;
    SetLastDosError(kDosAccessDenied);
    return false;
  }
  return true;
}

std::vector<std::string> EnvironmentEntries() {
  std::vector<std::string> entries;
  wchar_t* block = GetEnvironmentStringsW();
  if (!block) return entries;
  // The block is a run of zero-terminated strings closed by an empty one.
  for (const wchar_t* p = block; *p; p += std::wstring_view(p).size() + 1) {
    // The per-drive current directories ("=C:=C:\dir") are no variables.
    if (*p != L'=') entries.push_back(Utf8(p));
  }
  FreeEnvironmentStringsW(block);
  return entries;
}

}  // namespace tav
