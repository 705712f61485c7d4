// The script writer on any template and any outside texts (the archive's
// path, the password, the output directory, the masks), and the properties
// that make it safe: the script, read back by tavcmd's own line reader, has
// exactly the lines that the template makes (a CR, LF or Ctrl-Z in a text
// refuses the script, it never adds a line); and each outside text that the
// template names as a word of its own reaches the program as one unchanged
// argument when tavcmd runs the line, whatever characters it holds.
//
// Input: a flags byte, then the template, the archive's path, the password,
// the output directory and the masks, with NUL bytes between them.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "batch/answer_files.h"
#include "batch/expand_variables.h"
#include "batch/script_text.h"
#include "fuzz/fuzz_support.h"
#include "platform/child_process.h"
#include "run/run_options.h"
#include "shell/argument_split.h"
#include "shell/batch_lines.h"
#include "shell/line_parser.h"
#include "shell/percent_expansion.h"
#include "store/compiled_text.h"
#include "testing/compiled_items.h"
#include "testing/script_setup.h"

namespace {

using tavtest::Key;

const std::string kProgram = "/fuzz/bin/unarc";
const std::string kCheckWord = "tavfuzzcheck";

// The line whose words are checked: the program, a word of the template's
// own, then every outside text as a word of its own.
const std::string kCheckedLine = Key(tav::kKeyUNP, 1) + kCheckWord + " " + Key(tav::kKeyOFN, 1) +
                                 Key(tav::kKeyPFD, 1) + Key(tav::kKeyFIL, 1) + Key(tav::kKeyFEX, 1) +
                                 Key(tav::kKeyPWD, 1) + Key(tav::kKeyOUT, 1) + Key(tav::kKeyMSK, 0);

// Found names never hold control characters (the directory search leaves
// such names out), but the directory they are in may hold a line break; a
// typed text may hold any byte.
std::string OutsideText(const std::string& s, bool found, std::size_t most) {
  std::string out;
  for (char c : s) {
    unsigned char u = static_cast<unsigned char>(c);
    if (found && u < 0x20 && c != '\r' && c != '\n') continue;
    out += c;
  }
  return out.substr(0, most);
}

bool EndsLines(const std::string& s) { return s.find_first_of("\r\n\x1a") != std::string::npos; }

// The lines that one template line gives on its own: none or one.
std::vector<std::string> LinesOfPiece(const std::string& piece, tav::ScriptContext context, tav::ScriptSetup setup) {
  setup.TypeFlags = 0;
  tav::ScriptText alone = tav::BuildScriptText(piece, context, setup);
  const std::size_t head = 2 + (setup.FourDos ? 1 : 0);
  const std::size_t tail = 1 + (setup.QuieterFlag ? 0 : 1) + (setup.FourDos ? 2 : 0);
  if (alone.Result != tav::kScriptWritten || alone.Lines.size() < head + tail || alone.Lines.size() > head + tail + 1)
    std::abort();
  return std::vector<std::string>(alone.Lines.begin() + static_cast<long>(head),
                                  alone.Lines.end() - static_cast<long>(tail));
}

// The template text without a keyword marker left open at its end, which
// would take the code of the line separator after it.
std::string WholeItems(const std::string& compiled) {
  std::string out;
  for (std::size_t i = 0; i < compiled.size();) {
    std::size_t item = static_cast<unsigned char>(compiled[i]) == tav::KeywordMarker ? 2 : 1;
    if (i + item > compiled.size()) break;
    out.append(compiled, i, item);
    i += item;
  }
  return out;
}

// The words a host program gets from a script line, as tavcmd runs it: the
// line %-expanded as a batch line, taken apart, the first word the program.
bool ProgramWords(const std::string& line, std::vector<std::string>& words) {
  tav::PercentContext context;
  context.batchMode = true;
  context.parameters = {"QX$0000B.BAT"};
  tav::ParsedLine parsed = tav::ParseShellLine(tav::ExpandPercents(line, context));
  if (!parsed.valid || parsed.parts.size() != 1 || !parsed.parts[0].redirections.empty()) return false;
  std::string_view text = tav::SkipShellBlanks(parsed.parts[0].text);
  tav::WordSpan word = tav::TakeWord(text, 0);
  words = {tav::Unquote(word.written)};
  for (std::string& argument : tav::SplitArguments(text.substr(word.end))) words.push_back(std::move(argument));
  return true;
}

}  // namespace

// The answer files that a template's variables ask for go where a run puts
// them: into its own directory.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tav::AnswerBase = tavfuzz::Scratch() + "TAV@TAV@";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::uint8_t flags = data[0];
  std::string rest = tavfuzz::Bytes(data + 1, size - 1);
  std::string prefix = tavfuzz::TakeField(rest);
  std::string archive = OutsideText(tavfuzz::TakeField(rest), true, 255);
  std::string password = OutsideText(tavfuzz::TakeField(rest), false, 255);
  std::string output = OutsideText(tavfuzz::TakeField(rest), false, 255);
  std::string masks = OutsideText(tavfuzz::TakeField(rest), false, 64);  // the options' room

  tav::ScriptContext context;
  tav::ScriptSetup setup;
  tavtest::SetUpScript(context, setup, archive.empty() ? "a.zip" : archive, "UNARC");
  context.RequiredExt = ".ZIP";
  context.PwdArg = tav::Text(password);
  if (!output.empty()) context.OutArg = tav::Text(output);
  setup.TypeFlags = flags & 3;
  setup.QuieterFlag = (flags & 4) != 0;
  setup.FourDos = (flags & 8) != 0;
  if (!masks.empty()) setup.FileMasks = tav::Text(masks).Str();
  setup.FindProgram = [](const tav::Text&, std::string& found) {
    found = kProgram;
    return true;
  };

  // The fuzzed template lines first, their variables expanded as a run
  // expands them, then the checked line.
  std::string lines = tav::ExpandVariables(tav::Text(prefix), tav::TemplateVariableList);
  std::string compiled = WholeItems(lines) + Key(tav::kKeyEND, 0) + kCheckedLine;
  tav::ScriptText script = tav::BuildScriptText(compiled, context, setup);
  if (script.Result == tav::kScriptLineBreak) {
    // Only a text that holds such a byte refuses a script, and then no line
    // is given.
    if (!script.Lines.empty()) std::abort();
    for (const std::string* text : {&prefix, &archive, &password, &output, &masks})
      if (EndsLines(*text)) return 0;
    std::abort();
  }
  if (script.Result != tav::kScriptWritten) std::abort();  // every program is found

  // The file as it is written, read back as tavcmd reads it: the head
  // lines, one line or none for each template line, the tail lines.
  std::string file;
  for (const std::string& line : script.Lines) file += line + "\r\n";
  std::vector<std::string> read = tav::SplitBatchLines(file);
  if (read != script.Lines) std::abort();
  const bool backUp = setup.TypeFlags == 1;
  const bool renamed = setup.TypeFlags == 2 && context.ArchiveExt.View() != context.RequiredExt.View();
  const std::size_t head = 2 + (setup.FourDos ? 1 : 0) + (backUp ? 1 : 0) + (renamed ? 1 : 0);
  const std::size_t tail =
      1 + (backUp ? 2 : 0) + (renamed ? 1 : 0) + (setup.QuieterFlag ? 0 : 1) + (setup.FourDos ? 2 : 0);
  std::vector<std::string> middle;
  const std::string separator = Key(tav::kKeyEND, 0);
  for (std::size_t start = 0;;) {
    std::size_t end = compiled.find(separator, start);
    for (std::string& line : LinesOfPiece(compiled.substr(start, end - start), context, setup))
      middle.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + separator.size();
  }
  if (read.size() != head + middle.size() + tail ||
      !std::equal(middle.begin(), middle.end(), read.begin() + static_cast<long>(head)))
    std::abort();

  std::vector<std::string> expected = {kProgram, kCheckWord};
  for (const std::string& text : {context.ArchivePath, context.ArchiveDir, context.ArchiveName.Str(),
                                 context.ArchiveExt.Str(), context.PwdArg.Str(), context.OutArg.Str()})
    if (!text.empty()) expected.push_back(text);
  std::string_view maskText = setup.FileMasks;
  for (std::size_t i = 0; i < maskText.size();) {
    std::size_t end = std::min(maskText.find(' ', i), maskText.size());
    // A blank typed inside one mask (kept as the protected blank while the
    // command line was split) is part of that mask's one argument.
    if (end > i) expected.push_back(tav::RestoreBlanks(tav::Text(maskText.substr(i, end - i))).Str());
    i = end + 1;
  }

  const std::string start = kProgram + " " + kCheckWord + " ";
  for (auto line = script.Lines.rbegin(); line != script.Lines.rend(); ++line) {
    if (line->compare(0, start.size(), start) != 0) continue;
    std::vector<std::string> words;
    if (!ProgramWords(*line, words) || words != expected) std::abort();
    return 0;
  }
  std::abort();  // the checked line is missing
}
