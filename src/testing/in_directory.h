// For the unit tests of the store and the compiler: the platform's scratch
// directory, and a stretch of a test run in another current directory.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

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

}  // namespace tavtest
