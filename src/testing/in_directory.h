// For the unit tests of the store and the compiler: the platform's scratch
// directory, and a stretch of a test run in another current directory.
#pragma once

#include <string>

#include "platform/file_io.h"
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

}  // namespace tavtest
