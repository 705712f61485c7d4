#include "platform/program_path.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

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
  std::string beside = std::string(DirectoryPart(HostProgramPath())) + std::string(name);
  struct stat named, shipped;
  return stat(std::string(path).c_str(), &named) == 0 && stat(beside.c_str(), &shipped) == 0 &&
         named.st_dev == shipped.st_dev && named.st_ino == shipped.st_ino;
}

std::string DefaultCommandInterpreter() { return std::string(DirectoryPart(HostProgramPath())) + "tavcmd"; }

}  // namespace tav
