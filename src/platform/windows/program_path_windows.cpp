#include "platform/program_path.h"

#include <windows.h>

#include "platform/windows/wide_names.h"

#include <vector>

#include "platform/directory_search.h"

namespace tav {
namespace {

// The volume and the index of the file path names; false when it cannot be
// opened.
bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
  HANDLE file = CreateFileU(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  return known;
}

}  // namespace

std::string HostProgramPath() {
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::string();
    if (n < buffer.size()) return Utf8(std::wstring_view(buffer.data(), n));
    buffer.resize(buffer.size() * 2);
  }
}

bool IsCompanionProgram(std::string_view path, std::string_view name) {
  BY_HANDLE_FILE_INFORMATION named, shipped;
  return FileIdentity(std::string(path), named) &&
         FileIdentity(std::string(DirectoryPart(HostProgramPath())) + std::string(name) + ".exe", shipped) &&
         named.dwVolumeSerialNumber == shipped.dwVolumeSerialNumber && named.nFileIndexHigh == shipped.nFileIndexHigh &&
         named.nFileIndexLow == shipped.nFileIndexLow;
}

std::string DefaultCommandInterpreter() { return "cmd.exe"; }

}  // namespace tav
