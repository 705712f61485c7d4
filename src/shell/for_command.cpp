// FOR %%V IN (set) DO command.
#include "shell/argument_split.h"
#include "shell/batch_runner.h"
#include "shell/command_runner.h"
#include "shell/command_table.h"
#include "shell/file_matching.h"
#include "shell/shell_state.h"

namespace tav {
namespace {

// Expects word (any case) at i after blanks; moves i past it.
bool Expect(std::string_view text, std::size_t& i, std::string_view word) {
  while (i < text.size() && IsShellBlank(text[i])) ++i;
  if (!IsSameWord(text.substr(i, word.size()), word)) return false;
  i += word.size();
  return true;
}

std::string Substitute(std::string_view command, std::string_view variable, std::string_view value) {
  std::string out;
  std::size_t i = 0;
  while (i < command.size()) {
    if (command.substr(i, variable.size()) == variable) {
      out += value;
      i += variable.size();
    } else {
      out += command[i++];
    }
  }
  return out;
}

}  // namespace

void RunFor(std::string_view rest) {
  std::size_t i = 0;
  while (i < rest.size() && IsShellBlank(rest[i])) ++i;
  if (i + 2 > rest.size() || rest[i] != '%' || IsShellBlank(rest[i + 1])) return ReportShellError("Syntax error");
  std::string variable(rest.substr(i, 2));
  i += 2;
  if (i < rest.size() && !IsShellBlank(rest[i])) return ReportShellError("Syntax error");
  if (!Expect(rest, i, "IN") || !Expect(rest, i, "(")) return ReportShellError("Syntax error");
  std::size_t close = i;
  bool quoted = false;
  while (close < rest.size() && (quoted || rest[close] != ')')) {
    if (rest[close] == '"') quoted = !quoted;
    ++close;
  }
  if (close >= rest.size()) return ReportShellError("Syntax error");
  std::string_view set = rest.substr(i, close - i);
  i = close + 1;
  if (!Expect(rest, i, "DO") || (i < rest.size() && !IsShellBlank(rest[i])))
    return ReportShellError("Syntax error");
  std::string_view command = SkipShellBlanks(rest.substr(i));
  // "DO @ECHO %%F": the "@" that keeps a command from being echoed is
  // accepted here too, as DOS users write it.
  if (!command.empty() && command.front() == '@') command = SkipShellBlanks(command.substr(1));
  if (command.empty()) return ReportShellError("Syntax error");

  for (const std::string& item : SplitWordsAsWritten(set, ",;")) {
    std::vector<std::string> values;
    std::string name = Unquote(item);
    if (HasMaskCharacters(name)) {
      for (const MatchedFile& file : MatchFiles(name)) values.push_back(QuoteNameForCommand(file.Path()));
    } else {
      values.push_back(item);
    }
    for (const std::string& value : values) {
      RunCommandText(Substitute(command, variable, value));
      // Ctrl-C stops the loop at once, not after its last item: in a batch
      // file unless the question is answered N, at the prompt for good.
      if (HandleBreakAfterCommand() && Shell.batches.empty()) return;
      if (BatchFlowInterrupted()) return;
    }
  }
}

}  // namespace tav
