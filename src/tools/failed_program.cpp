#include "tools/failed_program.h"

#include <string>

#include "platform/directory_search.h"
#include "platform/environment.h"
#include "platform/file_io.h"
#include "platform/standard_streams.h"

namespace tav {

void NoteFailedProgram(std::string_view program, const ChildSetup& setup) {
  std::string file;
  if (!setup.OwnEnvironment) {
    file = GetEnvironmentValue(kFailedProgramVariable).value_or(std::string());
  } else {
    const std::string prefix = std::string(kFailedProgramVariable) + "=";
    for (const std::string& entry : setup.Environment)
      if (entry.compare(0, prefix.size(), prefix) == 0) file = entry.substr(prefix.size());
  }
  if (file.empty()) return;
  HostFile out = OpenRedirectionFile(file, RedirectionMode::Write);
  if (out == kNoHostFile) return;
  std::string_view name = FileNamePart(program);
  WriteHostFile(out, name.data(), static_cast<long>(name.size()));
  CloseHostFile(out);
}

}  // namespace tav
