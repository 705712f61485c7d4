// COPY src [dst]: binary; a mask copies every matching file; dst a file, a
// directory, a mask such as "*.BAK", or the current directory when left
// out; several files onto one file are joined, as DOS does, and so are the
// names of "a+b" (without dst into a). The source NUL makes an empty file.
#include "platform/console.h"
#include "platform/device_names.h"
#include "platform/directory_search.h"
#include "platform/file_copy.h"
#include "platform/file_io.h"
#include "platform/standard_streams.h"
#include "shell/argument_split.h"
#include "shell/command_table.h"
#include "shell/file_matching.h"
#include "shell/rename_mask.h"
#include "shell/shell_state.h"

namespace tav {
namespace {

void ReportCopied(int count) { WriteTextLine("        " + std::to_string(count) + " file(s) copied"); }

bool IsNullDevice(std::string_view name) { return DosDeviceOf(name) == DosDevice::Null; }

// The words of COPY with the "+" joins put together: "a+b", "a + b" and
// "a+ b" are one source word. Quotes are kept, so that a "+" inside them
// stays part of a name.
std::vector<std::string> CopyWords(std::string_view rest) {
  std::vector<std::string> words;
  for (std::string& word : SplitWordsAsWritten(rest)) {
    if (!words.empty() && (words.back().back() == '+' || word.front() == '+')) words.back() += word;
    else words.push_back(std::move(word));
  }
  return words;
}

// The names that a source word joins with "+", quotes removed.
std::vector<std::string> JoinedNames(std::string_view word) {
  std::vector<std::string> names;
  std::size_t i = 0;
  while (i <= word.size()) {
    std::size_t end = QuotedWordEnd(word, i, "+");
    if (end > i) names.push_back(Unquote(word.substr(i, end - i)));
    i = end + 1;
  }
  return names;
}

// Makes to an empty file, as copying NUL onto it does.
bool CopyNothing(const std::string& to, bool append) {
  if (append || IsNullDevice(FileNamePart(to))) return true;
  HostFile file = CreateHostFile(to);
  return file != kNoHostFile && CloseHostFile(file);
}

}  // namespace

void RunCopy(std::string_view rest) {
  std::vector<std::string> words = CopyWords(rest);
  if (words.empty()) return ReportShellError("Required parameter missing");
  if (words.size() > 2) return ReportShellError("Too many parameters");
  std::vector<std::string> sources = JoinedNames(words[0]);
  if (sources.empty()) return ReportShellError("Required parameter missing");
  std::string target = words.size() > 1 ? Unquote(words[1]) : std::string();
  bool plusJoin = sources.size() > 1;

  // A source NUL stands for an empty file of that name.
  std::vector<MatchedFile> files;
  for (const std::string& source : sources) {
    if (IsNullDevice(source)) {
      files.push_back(MatchedFile{"", source});
      continue;
    }
    for (MatchedFile& file : MatchFiles(FilesPatternFor(source))) files.push_back(std::move(file));
  }
  if (files.empty()) {
    ReportShellError("File not found");
    ReportCopied(0);
    return;
  }
  auto isNull = [](const MatchedFile& file) { return file.directory.empty() && IsNullDevice(file.name); };

  // Where each file goes.
  std::string targetDirectory, targetMask, targetFile;
  if (target.empty()) targetDirectory = "";
  else if (HostDirectoryExists(target)) targetDirectory = WithSeparator(target);
  else if (HasMaskCharacters(target)) {
    targetDirectory = std::string(DirectoryPart(target));
    targetMask = std::string(FileNamePart(target));
  } else targetFile = target;
  // "a+b" goes into one file: the one named, else the first source itself
  // (or its name in the directory or after the mask given).
  if (plusJoin && targetFile.empty()) {
    const MatchedFile& first = files.front();
    targetFile = target.empty() ? first.Path()
                 : !targetMask.empty() ? targetDirectory + ApplyRenameMask(first.name, targetMask)
                                       : targetDirectory + first.name;
  }

  int copied = 0;
  bool failed = false;
  // Several files onto one file: the first replaces, the rest append. A
  // destination among the sources keeps its content and is added to,
  // wherever it stands among them: it is never cut before it is read.
  bool joining = !targetFile.empty() && files.size() > 1;
  bool joined = false;
  for (const MatchedFile& file : files)
    if (joining && !isNull(file) && IsSameHostFile(file.Path(), targetFile)) joined = true;
  for (const MatchedFile& file : files) {
    std::string to = !targetFile.empty() ? targetFile
                     : !targetMask.empty() ? targetDirectory + ApplyRenameMask(file.name, targetMask)
                                          : targetDirectory + file.name;
    bool null = isNull(file);
    if (null ? IsNullDevice(FileNamePart(to)) && !joining : IsSameHostFile(file.Path(), to)) {
      if (joining) continue;
      WriteErrorLine("File cannot be copied onto itself");
      failed = true;
      continue;
    }
    bool append = !targetFile.empty() && joined;
    if (!(null ? CopyNothing(to, append) : CopyHostFile(file.Path(), to, append))) {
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
