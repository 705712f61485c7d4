#include "platform/command_arguments.h"

#include <windows.h>
#include <shellapi.h>

#include <string_view>

#include "platform/child_process.h"
#include "platform/windows/wide_names.h"

namespace tav {

std::optional<std::string> WrittenCommandLine() {
  const std::string whole = Utf8(GetCommandLineW());
  std::string_view line = whole;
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

std::vector<std::string> RuntimeArguments(int, char**) {
  std::vector<std::string> words;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return words;
  for (int i = 1; i < count; ++i) words.push_back(Utf8(wide[i]));
  LocalFree(wide);
  return words;
}

}  // namespace tav
