// Making a directory with its parents, in terms of the single-level calls,
// so that every host shares it.
#include "platform/file_io.h"

namespace tav {

bool MakeHostDirectoryPath(std::string_view path) {
  if (path.empty()) return false;
  // Most often the whole path is there already (the same -W for every
  // archive): one look, not one per level.
  if (HostDirectoryExists(path)) return true;
  // Windows takes "/" as a separator too; a drive's ":" ends no level.
  for (std::size_t end = 1; end < path.size(); ++end) {
    if (path[end] != kPathSeparator && path[end] != '/') continue;
    std::string_view level = path.substr(0, end);
    if (!HostDirectoryExists(level)) MakeHostDirectory(level);
  }
  if (!HostDirectoryExists(path)) MakeHostDirectory(path);
  return HostDirectoryExists(path);
}

}  // namespace tav
