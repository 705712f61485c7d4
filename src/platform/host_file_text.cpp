// Reading a small file whole, on any host.
#include "platform/file_io.h"

#include <algorithm>

namespace tav {

std::string ReadHostFileText(std::string_view path, std::size_t limit) {
  std::string text;
  HostFile file = OpenHostFile(path, FileAccess::Read);
  if (file == kNoHostFile) return text;
  char buffer[4096];
  while (text.size() < limit) {
    long n = ReadHostFile(file, buffer, static_cast<long>(std::min(sizeof buffer, limit - text.size())));
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  CloseHostFile(file);
  return text;
}

}  // namespace tav
