// TYPE name: the file's bytes to standard output.
#include "platform/file_io.h"
#include "shell/command_table.h"
#include "shell/shell_state.h"

namespace tav {

void RunType(std::string_view rest) {
  std::vector<std::string> arguments;
  if (!TakeArguments(rest, 1, 16, arguments)) return;
  for (const std::string& name : arguments) {
    HostFile file = OpenHostFile(name, FileAccess::Read);
    // A file that cannot be opened does not stop the ones after it. ERRORLEVEL stays 1 even when
    // they succeed, since nothing here sets it back.
    if (file == kNoHostFile) {
      ReportShellError(LastDosError() == kDosAccessDenied ? "Access denied" : "File not found");
      continue;
    }
    char buffer[65536];
    long n;
    // A read of 0 or less, or a short write, ends this file's copy.
    while ((n = ReadHostFile(file, buffer, sizeof buffer)) > 0)
      if (WriteHostFile(StandardHostFile(StandardStream::Output), buffer, n) != n) break;
    CloseHostFile(file);
  }
}

}  // namespace tav
