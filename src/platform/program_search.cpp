// The host-independent part of the program lookup: where to look.
#include "platform/program_search.h"

#include <algorithm>

#include "platform/directory_search.h"
#include "platform/environment.h"
#include "platform/program_path.h"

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

std::string CompanionProgramPath(std::string_view name) {
  static constexpr std::string_view kCompanions[] = {"tavplace", "tavcmd", "morkeys", "morcapt", "tavtee"};
  if (!DirectoryPart(name).empty()) return std::string();
  std::string lower;
  for (char c : name) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  // "tavplace.exe" on Windows names the same program.
  const std::string_view extension = kProgramExtension;
  if (!extension.empty() && lower.size() > extension.size()) {
    std::string tail = lower.substr(lower.size() - extension.size());
    if (tail == extension) lower.resize(lower.size() - extension.size());
  }
  if (std::find(std::begin(kCompanions), std::end(kCompanions), lower) == std::end(kCompanions)) return std::string();
  std::string path = std::string(DirectoryPart(HostProgramPath())) + lower + std::string(extension);
  return IsRunnableFile(path, true) ? path : std::string();
}

}  // namespace tav
