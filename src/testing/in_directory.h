// For the unit tests of the store and the compiler: the platform's scratch
// directory, and a stretch of a test run in another current directory.
#pragma once

#include <string>

#include "platform/environment.h"
#include "platform/file_io.h"
#include "platform/user_directories.h"
#include "testing/kept_environment.h"
#include "testing/scratch_directory.h"

namespace tavtest {

// Runs in dir and goes back to the old current directory at the end.
struct InDirectory {
  std::string old;
  explicit InDirectory(const std::string& dir) : old(tav::CurrentHostDirectory()) {
    tav::SetCurrentHostDirectory(dir);
  }
  ~InDirectory() { tav::SetCurrentHostDirectory(old); }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;
};

// The user's configuration directory of a unit test: the variable the host
// names it by (XDG_CONFIG_HOME, APPDATA) names a scratch directory while
// the object lives, and path is the "tav" directory inside it, where the
// configuration files are looked for first.
struct UserConfigurationScratch {
  UnitScratch root;
  std::string path;
  KeptEnvironment kept{tav::kUserConfigurationBase};
  UserConfigurationScratch() : path(root.path + "tav" + tav::kPathSeparator) {
    tav::MakeHostDirectory(path);
    tav::SetEnvironmentValue(tav::kUserConfigurationBase, root.path);
  }
  UserConfigurationScratch(const UserConfigurationScratch&) = delete;
  UserConfigurationScratch& operator=(const UserConfigurationScratch&) = delete;
  std::string operator/(const std::string& name) const { return path + name; }
};

}  // namespace tavtest
