// MD / MKDIR, RD / RMDIR, CD / CHDIR.
#include "platform/child_process.h"
#include "platform/console.h"
#include "platform/file_io.h"
#include "shell/command_table.h"
#include "shell/shell_state.h"

namespace tav {
namespace {

// Gives the callers one directory argument. On false they do nothing more, so a bad argument count
// never reaches the host call or its error message.
bool TakeDirectory(std::string_view rest, std::string& directory) {
  std::vector<std::string> arguments;
  if (!TakeArguments(rest, 1, 1, arguments)) return false;
  directory = arguments[0];
  return true;
}

}  // namespace

void RunMd(std::string_view rest) {
  std::string directory;
  if (TakeDirectory(rest, directory) && !MakeHostDirectory(directory)) ReportShellError("Unable to create directory");
}

void RunRd(std::string_view rest) {
  std::string directory;
  if (TakeDirectory(rest, directory) && !RemoveHostDirectory(directory))
    ReportShellError("Invalid path, not directory, or directory not empty");
}

void RunCd(std::string_view rest) {
  // The bare form has to be caught before TakeDirectory, which asks TakeArguments for exactly one
  // argument.
  if (SplitArguments(rest).empty()) {
    std::string current = CurrentHostDirectory();
    // Drops the last character of the current directory, but keeps a text of one character, so a
    // root "/" is not printed as an empty line.
    if (current.size() > 1) current.pop_back();
    WriteTextLine(current);
    return;
  }
  std::string directory;
  if (TakeDirectory(rest, directory) && !SetCurrentHostDirectory(directory)) ReportShellError("Invalid directory");
}

}  // namespace tav
