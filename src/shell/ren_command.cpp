// REN / RENAME old new: new is a name without a directory and may hold a
// mask. An existing file is never replaced: the host's rename that refuses
// to replace does the check and the rename in one step.
#include "platform/file_io.h"
#include "shell/command_table.h"
#include "shell/file_matching.h"
#include "shell/rename_mask.h"
#include "shell/shell_state.h"

namespace tav {

void RunRen(std::string_view rest) {
  std::vector<std::string> arguments;
  if (!TakeArguments(rest, 2, 2, arguments)) return;
  const std::string& newName = arguments[1];
  if (newName.find(kPathSeparator) != std::string::npos) return ReportShellError("Invalid parameter");
  std::vector<MatchedFile> files = MatchFiles(arguments[0]);
  if (files.empty()) return ReportShellError("Duplicate file name or file not found");
  for (const MatchedFile& file : files) {
    std::string to = file.directory + ApplyRenameMask(file.name, newName);
    if (!RenameHostFile(file.Path(), to)) ReportShellError("Duplicate file name or file not found");
  }
}

}  // namespace tav
