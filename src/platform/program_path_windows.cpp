#include "platform/program_path.h"

#include <windows.h>

#include <vector>

namespace tav {

std::string HostProgramPath() {
  std::vector<char> buffer(MAX_PATH + 1);
  for (;;) {
    DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::string();
    // A path that does not fit is cut and n equals the buffer size, so only a smaller n means a
    // whole path. Otherwise the buffer doubles, first from 261 to 522 bytes.
    if (n < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

std::string DefaultCommandInterpreter() { return "cmd.exe"; }

}  // namespace tav
