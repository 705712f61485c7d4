// For the unit tests of the store and the compiler: the platform's scratch
// directory, and a stretch of a test run in another current directory.
#pragma once

#include <unistd.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "testing/kept_environment.h"
#include "testing/scratch_directory.h"

namespace tavtest {

// Runs in dir and goes back to the old current directory at the end.
struct InDirectory {
  std::string old;
  explicit InDirectory(const std::string& dir) {
    char buffer[4096];
    old = getcwd(buffer, sizeof buffer) ? buffer : "/";
    if (chdir(dir.c_str()) != 0) std::perror("chdir");
  }
  ~InDirectory() {
    if (chdir(old.c_str()) != 0) std::perror("chdir");
  }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;
};

// The user's configuration directory of a unit test: XDG_CONFIG_HOME names
// a scratch directory while the object lives, and path is the "tav/"
// inside it, where the configuration files are looked for first.
struct UserConfigurationScratch {
  UnitScratch root;
  std::string path;
  KeptEnvironment kept{"XDG_CONFIG_HOME"};
  UserConfigurationScratch() : path(root.path + "tav/") {
    mkdir(path.c_str(), 0700);
    setenv("XDG_CONFIG_HOME", root.path.c_str(), 1);
  }
  UserConfigurationScratch(const UserConfigurationScratch&) = delete;
  UserConfigurationScratch& operator=(const UserConfigurationScratch&) = delete;
  std::string operator/(const std::string& name) const { return path + name; }
};

}  // namespace tavtest
