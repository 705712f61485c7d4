// POSIX implementation of the user's directories.
#include "platform/user_directories.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/environment.h"
#include "platform/file_io.h"

namespace tav {

const char* const kUserConfigurationBase = "XDG_CONFIG_HOME";

std::string UserConfigurationDirectory() {
  std::string base = TrimmedEnvironmentValue("XDG_CONFIG_HOME");
  // A relative value counts as unset: "relative/cfg" with HOME=/home/u gives /home/u/.config/tav/.
  if (base.empty() || base[0] != kPathSeparator) {
    std::string home = TrimmedEnvironmentValue("HOME");
    if (home.empty() || home[0] != kPathSeparator) return std::string();
    base = WithSeparator(home) + ".config";
  }
  return WithSeparator(base) + "tav" + kPathSeparator;
}

bool MakeUserConfigurationDirectory() {
  std::string dir = UserConfigurationDirectory();
  if (dir.empty()) return false;
  // Each missing component in turn, readable by the user only.
  for (std::size_t at = dir.find(kPathSeparator, 1); at != std::string::npos;
       at = dir.find(kPathSeparator, at + 1)) {
    // The path ends with a separator, so the last round makes the directory itself: /cfg/tav/
    // gives /cfg, then /cfg/tav.
    std::string part = dir.substr(0, at);
    // mkdir fails on a component that exists and leaves its mode alone; the check after the loop
    // decides.
    mkdir(part.c_str(), 0700);
  }
  return HostDirectoryExists(dir);
}

bool HostDirectoryWritable(const std::string& path) {
  std::string dir = path.empty() ? std::string(".") : path;
  // Creating a file in a directory takes search permission as well as write.
  return access(dir.c_str(), W_OK | X_OK) == 0;
}

}  // namespace tav
