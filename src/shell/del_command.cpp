// DEL / ERASE name: matching files only, never directories; all files of a
// directory only after the question is answered Y.
#include "platform/console.h"
#include "platform/file_attributes.h"
#include "platform/directory_search.h"
#include "platform/file_io.h"
#include "platform/standard_streams.h"
#include "shell/argument_split.h"
#include "shell/command_table.h"
#include "shell/file_matching.h"
#include "shell/shell_state.h"

namespace tav {
namespace {

bool ConfirmDeletingAll() {
  WriteTextLine("All files in directory will be deleted!");
  WriteText("Are you sure (Y/N)?");
  std::string answer;
  bool read = ReadStandardInputLine(answer);
  // Input that is not a terminal echoes no Enter, so the line break after the question is written
  // here.
  if (!IsTerminalStream(StandardStream::Input)) WriteTextLine();
  std::string_view word = TrimShellBlanks(answer);
  return read && word.size() == 1 && (word[0] == 'Y' || word[0] == 'y');
}

}  // namespace

void RunDel(std::string_view rest) {
  std::vector<std::string> arguments;
  if (!TakeArguments(rest, 1, 1, arguments)) return;
  std::string pattern = FilesPatternFor(arguments[0]);
  std::string_view mask = FileNamePart(pattern);
  if ((mask == "*" || mask == "*.*") && !ConfirmDeletingAll()) return;
  std::vector<MatchedFile> files = MatchFiles(pattern);
  if (files.empty()) return ReportShellError("File not found");
  for (const MatchedFile& file : files) {
    int attributes = GetDosAttributes(file.Path());
    // The sign is tested before the bit, as a negative result holds no attributes. A file that
    // fails is reported and the loop goes on with the next.
    if (attributes < 0 || (attributes & kReadOnlyAttribute) || !DeleteHostFile(file.Path()))
      ReportShellError("Access denied");
  }
}

}  // namespace tav
