// tavcmd's text rules on any batch file: its lines split, %-expanded as a
// batch file and as a typed line expand them, parsed into pipes and
// redirections and split into the words a command gets. And a property: a
// name that the interpreter puts into a command line itself (FOR's files)
// reaches the program as one unchanged argument.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/child_process.h"
#include "shell/argument_split.h"
#include "shell/batch_lines.h"
#include "shell/command_table.h"
#include "shell/file_matching.h"
#include "shell/line_parser.h"
#include "shell/percent_expansion.h"
#include "shell/rename_mask.h"

namespace {

std::optional<std::string> Variable(std::string_view name) {
  if (tav::IsSameWord(name, "PATH")) return std::string("/bin:/usr/bin");
  if (tav::IsSameWord(name, "X")) return std::string("a%b \"c|d>e");
  return std::nullopt;
}

void TakeApart(const std::string& expanded) {
  tav::ParsedLine parsed = tav::ParseShellLine(expanded);
  for (const tav::PipePart& part : parsed.parts) {
    std::string_view text = tav::SkipShellBlanks(part.text);
    tav::RecognisedCommand internal = tav::RecognizeInternalCommand(text);
    if (internal.command) tav::SplitArguments(internal.rest);
    tav::WordSpan word = tav::TakeWord(text, 0);
    tav::Unquote(word.written);
    tav::SplitArguments(text.substr(word.end));
    for (const std::string& item : tav::SplitWordsAsWritten(text, ",;")) tav::Unquote(item);
  }
}

void CheckNameReachesTheProgram(const std::string& name) {
  if (name.empty()) return;
  tav::ParsedLine parsed = tav::ParseShellLine("prog " + tav::QuoteNameForCommand(name));
  if (!parsed.valid || parsed.parts.size() != 1 || !parsed.parts[0].redirections.empty()) std::abort();
  std::string_view text = tav::SkipShellBlanks(parsed.parts[0].text);
  tav::WordSpan word = tav::TakeWord(text, 0);
  std::vector<std::string> arguments = tav::SplitArguments(text.substr(word.end));
  if (word.written != "prog" || arguments.size() != 1 || arguments[0] != name) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes = tavfuzz::Bytes(data, size);
  tav::PercentContext batch;
  batch.batchMode = true;
  batch.parameters = {"FUZZ.BAT", "one", "\"a b\"", "%X%"};
  batch.variable = Variable;
  batch.errorLevel = 3;
  tav::PercentContext typed;
  typed.variable = Variable;
  for (const std::string& line : tav::SplitBatchLines(bytes)) {
    TakeApart(tav::ExpandPercents(line, batch));
    TakeApart(tav::ExpandPercents(line, typed));
    std::string name;
    for (char c : line)
      if (c != '\0') name += c;
    CheckNameReachesTheProgram(name);
    std::size_t half = line.size() / 2;
    tav::ApplyRenameMask(std::string_view(line).substr(0, half), std::string_view(line).substr(half));
  }
  return 0;
}
