#include "platform/command_arguments.h"

#include <windows.h>

#include <string_view>

#include "platform/child_process.h"

namespace tav {

std::optional<std::string> WrittenCommandLine() {
  std::string_view line = GetCommandLineA();
  // The program's name: up to the first blank outside quotes.
  std::size_t i = 0;
  bool quoted = false;
  for (; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    else if (!quoted && (line[i] == ' ' || line[i] == '\t')) break;
  }
  return std::string(line.substr(i));
}

std::vector<std::string> CommandArguments(int, char**) { return SplitArguments(*WrittenCommandLine()); }

}  // namespace tav
