// The host-independent part of the directory search: the parts of a path
// and the walk through the entries found.
#include "platform/directory_search.h"

#include "platform/file_io.h"
#include "platform/host.h"

namespace tav {
namespace {

std::size_t LastSeparator(std::string_view path) {
  for (std::size_t i = path.size(); i > 0; --i)
    if (IsPathSeparator(path[i - 1])) return i - 1;
  return std::string_view::npos;
}

}  // namespace

std::string_view DirectoryPart(std::string_view path) {
  std::size_t slash = LastSeparator(path);
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view FileNamePart(std::string_view path) {
  std::size_t slash = LastSeparator(path);
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace tav
