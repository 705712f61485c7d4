// POSIX implementation of the program lookup.
#include "platform/program_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/directory_search.h"
#include "platform/environment.h"
#include "platform/file_io.h"

namespace tav {
namespace {

// The first directory of dirs holding a file that counts for name.
std::string SearchDirectories(const std::vector<std::string>& dirs, const std::string& name, bool mustExecute) {
  for (const std::string& dir : dirs) {
    std::string path = ResolveHostPath(dir + name);
    if (IsRunnableFile(path, mustExecute)) return path;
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
