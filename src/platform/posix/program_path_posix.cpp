#include "platform/program_path.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/directory_search.h"

namespace tav {

namespace {

// The kernel names the running program by its real path already, links
// resolved.
std::string LookUpProgramPath() {
  std::vector<char> buffer(PATH_MAX + 1);
  ssize_t n = readlink("/proc/self/exe", buffer.data(), PATH_MAX);
  if (n <= 0) return std::string();
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace

// The program file does not move while it runs: one look serves the run.
std::string HostProgramPath() {
  static const std::string path = LookUpProgramPath();
  return path;
}

bool IsCompanionProgram(std::string_view path, std::string_view name) {
  // What ships beside the program stays there while it runs: each name is
  // looked at once.
  struct Shipped {
    std::string Name;
    bool Found = false;
    struct stat Identity {};
  };
  static std::vector<Shipped> looked;
  auto known = std::find_if(looked.begin(), looked.end(), [&](const Shipped& s) { return s.Name == name; });
  if (known == looked.end()) {
    Shipped s;
    s.Name = name;
    s.Found = stat((std::string(DirectoryPart(HostProgramPath())) + s.Name).c_str(), &s.Identity) == 0;
    known = looked.insert(looked.end(), s);
  }
  struct stat named;
  return known->Found && stat(std::string(path).c_str(), &named) == 0 && named.st_dev == known->Identity.st_dev &&
         named.st_ino == known->Identity.st_ino;
}

std::string DefaultCommandInterpreter() { return std::string(DirectoryPart(HostProgramPath())) + "tavcmd"; }

}  // namespace tav
