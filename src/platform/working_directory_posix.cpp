/*
 * Changes the current directory of the whole process, after resolving the path to the name the
 * host knows.
 */
#include "platform/working_directory.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/file_io.h"

namespace tav {

bool ChangeHostDirectory(std::string_view path) {
  std::string real = ResolveHostPath(path);
  if (real.empty() || chdir(real.c_str()) != 0) {
    // With an empty path chdir was not called, so errno would say nothing about this failure.
    SetLastDosError(real.empty() ? kDosPathNotFound : DosErrorFromHost(errno));
    return false;
  }
  return true;
}

}  // namespace tav
