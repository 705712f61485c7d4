// Windows implementation of the environment: the process's own Win32
// environment, which CreateProcess hands to children.
#include "platform/environment.h"

#include <windows.h>

#include "platform/file_io.h"

namespace tav {
namespace {

bool ValidName(const std::string& name) { return !name.empty() && name.find('=') == std::string::npos; }

}  // namespace

std::optional<std::string> GetEnvironmentValue(std::string_view name) {
  std::string key(name);
  if (!ValidName(key)) return std::nullopt;
  std::string value(256, '\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    DWORD n = GetEnvironmentVariableA(key.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    if (n < value.size()) {
      value.resize(n);
      return value;
    }
    value.resize(n);
  }
}

bool SetEnvironmentValue(std::string_view name, std::string_view value) {
  std::string key(name);
  std::string text(value);
  if (!ValidName(key) || !SetEnvironmentVariableA(key.c_str(), text.c_str())) {
    SetLastDosError(kDosAccessDenied);
    return false;
  }
  return true;
}

bool UnsetEnvironmentValue(std::string_view name) {
  std::string key(name);
  if (!ValidName(key) || !SetEnvironmentVariableA(key.c_str(), nullptr)) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return true;
    SetLastDosError(kDosAccessDenied);
    return false;
  }
  return true;
}

std::vector<std::string> EnvironmentEntries() {
  std::vector<std::string> entries;
  char* block = GetEnvironmentStringsA();
  if (!block) return entries;
  for (const char* p = block; *p; p += std::string_view(p).size() + 1) {
    // The per-drive current directories ("=C:=C:\dir") are no variables.
    if (*p != '=') entries.emplace_back(p);
  }
  FreeEnvironmentStringsA(block);
  return entries;
}

}  // namespace tav
