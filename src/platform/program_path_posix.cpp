#include "platform/program_path.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <vector>

#include "platform/directory_search.h"

namespace tav {

namespace {

std::string LookUpProgramPath() {
  std::vector<char> buffer(PATH_MAX + 1);
  ssize_t n = readlink("/proc/self/exe", buffer.data(), PATH_MAX);
  if (n <= 0) return std::string();
  buffer[static_cast<std::size_t>(n)] = '\0';
  char* real = realpath(buffer.data(), nullptr);
  if (!real) return std::string(buffer.data(), static_cast<std::size_t>(n));
  std::string path = real;
  free(real);
  return path;
}

}  // namespace

// The program file does not move while it runs: one look serves the run.
std::string HostProgramPath() {
  static const std::string path = LookUpProgramPath();
  return path;
}

std::string DefaultCommandInterpreter() { return std::string(DirectoryPart(HostProgramPath())) + "tavcmd"; }

}  // namespace tav
