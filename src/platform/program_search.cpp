// The host-independent part of the program lookup: where to look.
#include "platform/program_search.h"

#include <algorithm>

#include "platform/directory_search.h"
#include "platform/environment.h"

namespace tav {

std::vector<std::string> SplitSearchPath(std::string_view searchPath) {
  std::vector<std::string> dirs;
  searchPath = TrimOuterBlanks(searchPath);
  std::size_t pos = 0;
  while (pos <= searchPath.size()) {
    std::size_t next = searchPath.find(kSearchPathSeparator, pos);
    std::string_view entry = searchPath.substr(pos, next == std::string_view::npos ? std::string_view::npos : next - pos);
    // An empty entry would mean the current directory to a POSIX shell and
    // the root to DOS: neither was asked for by name.
    if (!entry.empty()) {
      dirs.push_back(WithSeparator(std::string(entry)));
    }
    if (next == std::string_view::npos) break;
    pos = next + 1;
  }
  return dirs;
}

std::vector<std::string> ProgramDirectories(std::string_view name, std::string_view searchPath) {
  std::vector<std::string> dirs;
  std::string_view dir = DirectoryPart(name);
  if (!dir.empty()) dirs.emplace_back(dir);
  // A directory named twice gives the same answer twice: it is looked at
  // once, in its first place.
  for (std::string& d : SplitSearchPath(searchPath))
    if (std::find(dirs.begin(), dirs.end(), d) == dirs.end()) dirs.push_back(std::move(d));
  return dirs;
}

}  // namespace tav
