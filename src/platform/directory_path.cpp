// Making a directory with its parents, in terms of the single-level calls,
// so that every host shares it.
#include "platform/file_io.h"

namespace tav {

bool MakeHostDirectoryPath(std::string_view path) {
  if (path.empty()) return false;
  for (std::size_t end = path.find(kPathSeparator, 1); end != std::string_view::npos;
       end = path.find(kPathSeparator, end + 1)) {
    std::string_view level = path.substr(0, end);
    if (!HostDirectoryExists(level)) MakeHostDirectory(level);
  }
  if (!HostDirectoryExists(path)) MakeHostDirectory(path);
  return HostDirectoryExists(path);
}

}  // namespace tav
