// POSIX implementation of the program lookup.
#include "platform/program_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/directory_search.h"
#include "platform/environment.h"
#include "platform/file_io.h"
#include "platform/posix_internal.h"

namespace tav {
namespace {

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool EntryExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The first directory of dirs holding a file that counts for name. In each
// the exact spelling decides when it is there; else the lower-case one
// (how hosts spell their programs, where the configuration names them in
// capitals) when it is a program; else the first other spelling in byte
// order. The first two take one look each: only a directory that holds
// neither is listed.
std::string SearchDirectories(const std::vector<std::string>& dirs, const std::string& name, bool mustExecute) {
  const std::string lower = LowerAscii(name);
  for (const std::string& dir : dirs) {
    std::string exact = dir + name;
    if (EntryExists(exact)) {
      if (IsRunnableFile(exact, mustExecute)) return exact;
      continue;
    }
    if (lower != name && IsRunnableFile(dir + lower, mustExecute)) return dir + lower;
    // One listing for the other spellings; a directory that cannot be read
    // as written may be one written in another case.
    std::string other;
    std::string path = MatchEntryWithoutCase(dir, name, other) ? (other.empty() ? std::string() : dir + other)
                                                                : ResolveHostPath(exact);
    if (!path.empty() && IsRunnableFile(path, mustExecute)) return path;
  }
  return std::string();
}

}  // namespace

bool IsRunnableFile(std::string_view path, bool mustExecute) {
  std::string p(path);
  struct stat st;
  if (stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return !mustExecute || access(p.c_str(), X_OK) == 0;
}

std::string FindHostProgram(std::string_view name, std::string_view searchPath,
                            const std::vector<std::string_view>& scriptExtensions) {
  std::string file(FileNamePart(name));
  if (file.empty()) return std::string();
  std::vector<std::string> dirs = ProgramDirectories(name, searchPath);

  if (file.find('.') != std::string::npos) return SearchDirectories(dirs, file, false);
  // Every directory is tried for the program before any for a script.
  std::string found = SearchDirectories(dirs, file, true);
  for (std::string_view extension : scriptExtensions) {
    if (!found.empty()) break;
    found = SearchDirectories(dirs, file + std::string(extension), false);
  }
  return found;
}

}  // namespace tav
