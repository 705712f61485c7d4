// POSIX implementation of the program lookup.
#include "platform/program_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/directory_search.h"
#include "platform/environment.h"
#include "platform/file_io.h"
#include "platform/posix/posix_internal.h"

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

// The file that counts for name along dirs. In each directory the exact
// spelling decides when it is there; else the lower-case one (how hosts
// spell their programs, where the configuration names them in capitals)
// when it is a program. Those two take one look a directory, and the whole
// path is looked through for them first: a host program is found by the
// name its own shell runs it by, and no directory has to be listed for it.
// Only when no directory has either is each listed, in turn, for the first
// other spelling in byte order.
std::string SearchGroup(const std::vector<std::string>& dirs, std::size_t begin, std::size_t end, const std::string& name,
                        bool mustExecute) {
  const std::string lower = LowerAscii(name);
  std::vector<bool> decided(end - begin, false);
  for (std::size_t i = begin; i < end; ++i) {
    std::string exact = dirs[i] + name;
    if (EntryExists(exact)) {
      if (IsRunnableFile(exact, mustExecute)) return exact;
      decided[i - begin] = true;  // the name is taken there by what does not count
      continue;
    }
    if (lower != name && IsRunnableFile(dirs[i] + lower, mustExecute)) return dirs[i] + lower;
  }
  for (std::size_t i = begin; i < end; ++i) {
    if (decided[i - begin]) continue;
    // A directory that cannot be read as written may be one written in
    // another case.
    std::string other;
    std::string path = MatchEntryWithoutCase(dirs[i], name, other) ? (other.empty() ? std::string() : dirs[i] + other)
                                                                    : ResolveHostPath(dirs[i] + name);
    if (!path.empty() && IsRunnableFile(path, mustExecute)) return path;
  }
  return std::string();
}

// A directory given with the name is searched whole before the path.
std::string SearchDirectories(const std::vector<std::string>& dirs, bool givenFirst, const std::string& name,
                              bool mustExecute) {
  std::size_t split = givenFirst && !dirs.empty() ? 1 : 0;
  std::string found = SearchGroup(dirs, 0, split, name, mustExecute);
  return found.empty() ? SearchGroup(dirs, split, dirs.size(), name, mustExecute) : found;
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
  const bool given = !DirectoryPart(name).empty();

  if (file.find('.') != std::string::npos) return SearchDirectories(dirs, given, file, false);
  // Every directory is tried for the program before any for a script.
  std::string found = SearchDirectories(dirs, given, file, true);
  for (std::string_view extension : scriptExtensions) {
    if (!found.empty()) break;
    found = SearchDirectories(dirs, given, file + std::string(extension), false);
  }
  return found;
}

}  // namespace tav
