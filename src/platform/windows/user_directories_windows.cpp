// Windows implementation of the user's directories: the configuration
// directory is %APPDATA%\tav.
#include "platform/user_directories.h"

#include <windows.h>

#include "platform/windows/wide_names.h"

#include "platform/environment.h"
#include "platform/file_io.h"

namespace tav {

const char* const kUserConfigurationBase = "APPDATA";

std::string UserConfigurationDirectory() {
  std::string base = TrimmedEnvironmentValue(kUserConfigurationBase);
  if (!IsAbsoluteHostPath(base)) return std::string();
  return WithSeparator(base) + "tav" + kPathSeparator;
}

bool MakeUserConfigurationDirectory() {
  std::string dir = UserConfigurationDirectory();
  if (dir.empty()) return false;
  // Each missing component in turn; %APPDATA% is the user's own.
  for (std::size_t at = dir.find_first_of("\\/", 3); at != std::string::npos; at = dir.find_first_of("\\/", at + 1))
    CreateDirectoryU(dir.substr(0, at).c_str(), nullptr);
  return HostDirectoryExists(dir);
}

// A file that goes when it is closed shows whether one can be made there.
bool HostDirectoryWritable(const std::string& path) {
  std::string dir = path.empty() ? CurrentHostDirectory() : path;
  wchar_t name[MAX_PATH + 1];
  if (!GetTempFileNameW(Wide(dir).c_str(), L"tav", 0, name)) return false;
  DeleteFileW(name);
  return true;
}

}  // namespace tav
