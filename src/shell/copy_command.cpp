// COPY src [dst]: binary; a mask copies every matching file; dst a file, a
// directory, a mask such as "*.BAK", or the current directory when left
// out; several files onto one file are joined, as DOS does.
#include "platform/console.h"
#include "platform/directory_search.h"
#include "platform/file_copy.h"
#include "platform/file_io.h"
#include "platform/standard_streams.h"
#include "shell/command_table.h"
#include "shell/file_matching.h"
#include "shell/rename_mask.h"
#include "shell/shell_state.h"

namespace tav {
namespace {

std::string WithSeparator(std::string dir) {
  if (!dir.empty() && dir.back() != kPathSeparator) dir += kPathSeparator;
  return dir;
}

void ReportCopied(int count) { WriteTextLine("        " + std::to_string(count) + " file(s) copied"); }

}  // namespace

void RunCopy(std::string_view rest) {
  std::vector<std::string> arguments;
  if (!TakeArguments(rest, 1, 2, arguments)) return;
  std::string target = arguments.size() > 1 ? arguments[1] : std::string();
  std::vector<MatchedFile> files = MatchFiles(FilesPatternFor(arguments[0]));
  if (files.empty()) {
    ReportShellError("File not found");
    ReportCopied(0);
    return;
  }

  // Where each file goes.
  std::string targetDirectory, targetMask, targetFile;
  if (target.empty()) targetDirectory = "";
  else if (HostDirectoryExists(target)) targetDirectory = WithSeparator(target);
  else if (HasMaskCharacters(target)) {
    targetDirectory = std::string(DirectoryPart(target));
    targetMask = std::string(FileNamePart(target));
  } else targetFile = target;

  int copied = 0;
  bool failed = false;
  // Several files onto one file: the first replaces, the rest append. A
  // destination among the sources keeps its content and is added to,
  // wherever it stands among them: it is never cut before it is read.
  bool joining = !targetFile.empty() && files.size() > 1;
  bool joined = false;
  for (const MatchedFile& file : files)
    if (joining && IsSameHostFile(file.Path(), targetFile)) joined = true;
  for (const MatchedFile& file : files) {
    std::string to = !targetFile.empty() ? targetFile
                     : !targetMask.empty() ? targetDirectory + ApplyRenameMask(file.name, targetMask)
                                          : targetDirectory + file.name;
    if (IsSameHostFile(file.Path(), to)) {
      if (joining) continue;
      WriteErrorLine("File cannot be copied onto itself");
      failed = true;
      continue;
    }
    bool append = !targetFile.empty() && joined;
    if (!CopyHostFile(file.Path(), to, append)) {
      WriteErrorLine(LastDosError() == kDosAccessDenied ? "Access denied" : "File creation error");
      failed = true;
      continue;
    }
    joined = !targetFile.empty();
    if (!append || copied == 0) ++copied;  // a joined file counts once
  }
  if (failed) Shell.errorLevel = 1;
  ReportCopied(copied);
}

}  // namespace tav
