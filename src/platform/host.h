// The conventions of the host TAV runs on, from the one header of that host.
#pragma once

#if defined(_WIN32)
#include "platform/windows/host_windows.h"
#else
#include "platform/posix/host_posix.h"
#endif

#include <string>

namespace tav {

// path with a separator at its end, so that a name can follow; the empty
// path (the current directory) stays empty.
inline std::string WithSeparator(std::string path) {
  if (!path.empty() && !IsPathSeparator(path.back())) path += kPathSeparator;
  return path;
}

}  // namespace tav
