// Windows implementation of the program lookup: ".COM", ".EXE", the script
// extensions and ".CMD" in each directory in turn, as cmd.exe looks.
#include "platform/program_search.h"

#include <windows.h>

#include "platform/windows/wide_names.h"

#include "platform/directory_search.h"
#include "platform/file_io.h"

namespace tav {

bool IsRunnableFile(std::string_view path, bool) {
  DWORD attributes = GetFileAttributesU(std::string(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string FindHostProgram(std::string_view name, std::string_view searchPath,
                            const std::vector<std::string_view>& scriptExtensions) {
  std::string file(FileNamePart(name));
  if (file.empty()) return std::string();
  std::vector<std::string> dirs = ProgramDirectories(name, searchPath);

  std::vector<std::string> names;
  if (file.find('.') != std::string::npos) {
    names.push_back(file);
  } else {
    names = {file + ".COM", file + ".EXE"};
    for (std::string_view extension : scriptExtensions) names.push_back(file + std::string(extension));
    names.push_back(file + ".CMD");
  }
  for (const std::string& d : dirs) {
    for (const std::string& n : names) {
      std::string path = ResolveHostPath(d + n);
      if (IsRunnableFile(path, true)) return path;
    }
  }
  return std::string();
}

}  // namespace tav
