// GOTO, IF, CALL, SHIFT and EXIT.
#include <algorithm>

#include "platform/device_names.h"
#include "platform/directory_search.h"
#include "platform/file_io.h"
#include "shell/argument_split.h"
#include "shell/batch_runner.h"
#include "shell/command_runner.h"
#include "shell/command_table.h"
#include "shell/file_matching.h"
#include "shell/shell_state.h"

namespace tav {
namespace {

// The name of a label line ":NAME rest", or nothing for another line.
std::string_view LabelOf(std::string_view line) {
  line = SkipShellBlanks(line);
  if (line.empty() || line.front() != ':') return std::string_view();
  line.remove_prefix(1);
  std::size_t end = 0;
  while (end < line.size() && !IsShellBlank(line[end])) ++end;
  return line.substr(0, end);
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The number of "IF ERRORLEVEL n" and "EXIT n": digits only; leading zeros
// count for nothing and a number beyond any level stays beyond it.
int LevelNumber(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = std::min(n * 10 + (c - '0'), 1000);
  return n;
}

// "dir/NUL" exists when the directory does, the old way of asking for one.
bool AnyFileExists(const std::string& name) {
  if (HasMaskCharacters(name)) return !MatchFiles(name, true).empty();
  if (DosDeviceOf(FileNamePart(name)) != DosDevice::None) {
    std::string_view directory = DirectoryPart(name);
    return directory.empty() || HostDirectoryExists(directory);
  }
  // A link that points nowhere still takes the name: a later "> name"
  // would go wherever it points.
  return HostFileExists(name) || HostLinkExists(name);
}

// One side of "a==b": up to a blank or "==" outside quotes.
std::size_t ComparisonWordEnd(std::string_view text, std::size_t i) {
  bool quoted = false;
  while (i < text.size()) {
    char c = text[i];
    if (c == '"') quoted = !quoted;
    else if (!quoted && (IsShellBlank(c) || text.substr(i, 2) == "==")) break;
    ++i;
  }
  return i;
}

}  // namespace

void RunGoto(std::string_view rest) {
  BatchContext* batch = CurrentBatch();
  if (!batch) return;
  // "GOTO END", "GOTO :END" and "GOTO : END" name one label.
  std::string_view text = SkipShellBlanks(rest);
  if (!text.empty() && text.front() == ':') text.remove_prefix(1);
  WordSpan word = TakeWord(text, 0);
  std::string_view label = word.written;
  for (std::size_t i = 0; !label.empty() && i < batch->lines.size(); ++i) {
    if (IsSameWord(LabelOf(batch->lines[i]), label)) {
      batch->nextLine = i + 1;
      batch->jumped = true;
      return;
    }
  }
  ReportShellError("Label not found");
  batch->ended = true;
}

void RunIf(std::string_view rest) {
  WordSpan word = TakeWord(rest, 0);
  bool negate = IsSameWord(word.written, "NOT");
  std::size_t conditionStart = 0;
  if (negate) {
    conditionStart = word.end;
    word = TakeWord(rest, word.end);
  }
  bool condition = false;
  std::size_t commandStart = 0;
  if (IsSameWord(word.written, "ERRORLEVEL")) {
    WordSpan level = TakeWord(rest, word.end);
    if (!AllDigits(level.written)) return ReportShellError("Syntax error");
    condition = Shell.errorLevel >= LevelNumber(level.written);
    commandStart = level.end;
  } else if (IsSameWord(word.written, "EXIST")) {
    WordSpan name = TakeWord(rest, word.end);
    if (name.written.empty()) return ReportShellError("Syntax error");
    condition = AnyFileExists(Unquote(name.written));
    commandStart = name.end;
  } else {
    std::size_t i = conditionStart;
    while (i < rest.size() && IsShellBlank(rest[i])) ++i;
    std::size_t leftEnd = ComparisonWordEnd(rest, i);
    std::string_view left = rest.substr(i, leftEnd - i);
    i = leftEnd;
    while (i < rest.size() && IsShellBlank(rest[i])) ++i;
    if (left.empty() || rest.substr(i, 2) != "==") return ReportShellError("Syntax error");
    i += 2;
    while (i < rest.size() && IsShellBlank(rest[i])) ++i;
    std::size_t rightEnd = ComparisonWordEnd(rest, i);
    std::string_view right = rest.substr(i, rightEnd - i);
    if (right.empty()) return ReportShellError("Syntax error");
    condition = left == right;
    commandStart = rightEnd;
  }
  std::string_view command = SkipShellBlanks(rest.substr(commandStart));
  if (command.empty()) return ReportShellError("Syntax error");
  if (condition != negate) RunCommandText(command);
}

void RunCall(std::string_view rest) {
  std::string_view text = SkipShellBlanks(rest);
  if (text.empty()) return;
  if (RecognizeInternalCommand(text).command) {
    RunCommandText(text);
    return;
  }
  WordSpan name = TakeWord(text, 0);
  RunProgramOrBatch(name.written, text.substr(name.end), true);
}

void RunShift(std::string_view) {
  BatchContext* batch = CurrentBatch();
  if (batch && !batch->parameters.empty()) batch->parameters.erase(batch->parameters.begin());
}

void RunExit(std::string_view rest) {
  std::string_view level = TrimShellBlanks(rest);
  if (AllDigits(level)) Shell.errorLevel = LevelNumber(level) & 0xFF;
  Shell.exitRequested = true;
}

}  // namespace tav
