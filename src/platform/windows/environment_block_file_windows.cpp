// Windows implementation of the environment block files. A block file is
// used only when it is a plain file (no link or device) owned by the user.
#include "platform/environment_block_file.h"

#include <aclapi.h>

#include <vector>

#include "platform/windows/wide_names.h"
#include "platform/windows/windows_internal.h"

namespace tav {
namespace {

bool OwnedByUser(HANDLE file) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                      &descriptor) != ERROR_SUCCESS)
    return false;
  bool ours = false;
  HANDLE token = nullptr;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<char> buffer(size);
    if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
      ours = EqualSid(owner, reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid) != 0;
    CloseHandle(token);
  }
  LocalFree(descriptor);
  return ours;
}

// Opens path when it is a block file of ours; nullptr otherwise.
HANDLE OpenBlockFile(std::string_view path, DWORD access, std::int64_t& size) {
  std::string p(path);
  if (p.empty()) return nullptr;
  HANDLE h = CreateFileU(p.c_str(), access | READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    FailWithLastError();
    return nullptr;
  }
  BY_HANDLE_FILE_INFORMATION info;
  LARGE_INTEGER length;
  bool plain = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
               !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
               GetFileSizeEx(h, &length);
  if (!plain || !OwnedByUser(h)) {
    CloseHandle(h);
    SetLastDosError(kDosAccessDenied);
    return nullptr;
  }
  size = length.QuadPart;
  return h;
}

}  // namespace

bool ReadEnvironmentBlockFile(std::string_view path, EnvironmentBlock& block) {
  std::int64_t size = 0;
  HANDLE h = OpenBlockFile(path, GENERIC_READ, size);
  if (!h) return false;
  bool valid = IsValidEnvironmentBlockSize(static_cast<std::size_t>(size));
  EnvironmentBlock data(valid ? static_cast<std::size_t>(size) : 0);
  DWORD n = 0;
  bool done = valid && ReadFile(h, data.data(), static_cast<DWORD>(data.size()), &n, nullptr) && n == data.size();
  CloseHandle(h);
  if (!valid) SetLastDosError(kDosAccessDenied);
  if (!done) return false;
  block = std::move(data);
  return true;
}

bool WriteEnvironmentBlockFile(std::string_view path, const EnvironmentBlock& block) {
  if (!IsValidEnvironmentBlockSize(block.size())) return false;
  std::int64_t size = 0;
  HANDLE h = OpenBlockFile(path, GENERIC_WRITE, size);
  if (!h) return false;
  DWORD n = 0;
  bool done = WriteFile(h, block.data(), static_cast<DWORD>(block.size()), &n, nullptr) && n == block.size() &&
              SetEndOfFile(h);
  CloseHandle(h);
  return done;
}

std::string CreateEnvironmentBlockFile() {
  std::string dir = TempPathU();
  if (dir.empty()) return std::string();
  wchar_t name[MAX_PATH + 1];
  // GetTempFileName makes the file, under a name no other file has.
  if (!GetTempFileNameW(Wide(dir).c_str(), L"env", 0, name)) return std::string();
  return Utf8(name);
}

void RemoveEnvironmentBlockFile(std::string_view path) {
  std::string p(path);
  if (!p.empty()) DeleteFileU(p.c_str());
}

// Windows ends a console program without a signal it could catch for this.
void RemoveBlockFileOnTermination(std::string_view) {}

}  // namespace tav
