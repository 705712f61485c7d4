// Building a TROSK archive: the extractor first, then the given files, the
// directory and the trailer. The result is a program that unpacks itself.
#pragma once

#include <string>
#include <vector>

#include "text/counted_string.h"

namespace tav {

struct TroskBuildRequest {
  std::string extractorPath;        // the untrosk program, the first member
  std::vector<std::string> files;   // the members after it, in this order
  std::string archivePath;          // replaced when it exists
};

// Writes the archive, or nothing at all: on failure message says why and
// no file is left behind.
bool BuildTroskArchive(const TroskBuildRequest& request, Text& message);

}  // namespace tav
