#include "batch/script_text.h"

#include <iterator>

#include "batch/script_quoting.h"
#include "store/compiled_text.h"
#include "text/string_utils.h"

namespace tav {
namespace {

constexpr std::uint8_t kBackUpFlags = 1;
constexpr std::uint8_t kRenameFlags = 2;

// One script line being built. Quoted texts that follow each other with
// nothing between are joined into one pair of quotes, since two quotes
// inside quotes would stand for a quote character.
struct LineBuilder {
  std::string text;
  // Length of text just after the last closing quote, npos before there is one. Added literal text
  // makes the line longer, so the two no longer match and the next quoted text opens its own
  // quotes.
  std::size_t quotedEnd = std::string::npos;

  void Literal(std::string_view s) { text += s; }
  void Outside(const Text& s) { Outside(s.View()); }
  void Outside(const std::string& s) { Outside(std::string_view(s)); }
  void Outside(std::string_view s) {
    std::string q = ScriptQuoted(s);
    std::string_view v = q;
    bool quoted = v.size() >= 2 && v.front() == '"' && NeedsScriptQuotes(s);
    // Drops the closing quote in text and the opening one in v: "/my dl/" followed by "50%% off"
    // becomes "/my dl/50%% off", where keeping both would leave a doubled quote in the middle.
    if (quoted && quotedEnd == text.size()) {
      text.pop_back();
      v.remove_prefix(1);
    }
    text += v;
    if (quoted) quotedEnd = text.size();
  }
};

struct KeywordWork {
  ScriptContext& context;
  const ScriptSetup& setup;
  ScriptText& script;
  bool failed = false;
  std::string_view templateLine;  // the line being expanded
};

std::string AnswerRedirection(const ScriptSetup& setup, std::string_view code) {
  return setup.AnswerBase + "." + std::string(code);
}

// A helper program on the search path, or ":REM" when it is missing.
std::string HelperOrRemark(const ScriptSetup& setup, const char* name) {
  std::string found;
  // At the start of a line the colon makes the interpreter take the line as a label and skip it,
  // so a missing helper does not fail the script. An unset FindProgram counts as not found.
  return setup.FindProgram && setup.FindProgram(name, found) ? found : std::string(":REM");
}

// Whether a program named after "--or" on the line is on the search path:
// then the chain runs without the one that is missing, which tavplace
// skips with the line that installs it.
bool ChainHasAnotherProgram(const KeywordWork& work) {
  const std::string_view text = work.templateLine;
  constexpr std::string_view kOr = "--or ";
  for (std::size_t at = text.find(kOr); at != std::string_view::npos; at = text.find(kOr, at + kOr.size())) {
    const std::size_t from = text.find_first_not_of(' ', at + kOr.size());
    if (from == std::string_view::npos) break;
    const std::size_t to = text.find_first_of(" &", from);
    const std::string name(text.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from));
    std::string found;
    if (!name.empty() && name.front() != static_cast<char>(KeywordMarker) && work.setup.FindProgram(name, found))
      return true;
  }
  return false;
}

// #UNP and #ALT: the archive itself for the program "*", else the program
// found on the search path; a missing one that a chain can do without, by
// its name in lower case, for tavplace to skip.
void AppendProgram(KeywordWork& work, LineBuilder& line, const Text& programString, const std::string& program) {
  if (programString == "*") {
    line.Outside(program);
    return;
  }
  std::string found;
  if (work.setup.FindProgram && work.setup.FindProgram(program, found)) {
    line.Outside(found);
    return;
  }
  if (!work.setup.FindProgram || !ChainHasAnotherProgram(work)) {
    // Looked up again, so that the program named as missing is this one.
    if (work.setup.FindProgram) work.setup.FindProgram(program, found);
    work.failed = true;
    return;
  }
  std::string name = program;
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  line.Outside(name);
}

// What a keyword writes, beyond a fixed command word or an answer file.
using KeywordAppend = void (*)(KeywordWork& work, LineBuilder& line);

bool Listed(const KeywordWork& work) { return !work.setup.ListFile.empty(); }

// A path or name of the ScriptContext, quoted as the script needs it.
template <auto Field>
void ContextField(KeywordWork& work, LineBuilder& line) {
  line.Outside(work.context.*Field);
}

void AppendCapture(KeywordWork& work, LineBuilder& line) {
  const ScriptSetup& s = work.setup;
  std::string capture = HelperOrRemark(s, "MORCAPT");
  if (s.QuieterFlag) {
    line.Outside(capture);
    line.Literal(" NUL /X");
  } else if (Listed(work)) {
    line.Outside(capture);
    line.Literal(" ");
    line.Outside(s.ListFile);
    line.Literal(" /X");
  }
}

void AppendListing(KeywordWork& work, LineBuilder& line) {
  if (work.setup.QuieterFlag) {
    line.Literal(" > NUL");
  } else if (Listed(work)) {
    line.Literal(" > ");
    line.Outside(work.setup.ListFile);
  }
}

void AppendPipe(KeywordWork& work, LineBuilder& line) {
  const ScriptSetup& s = work.setup;
  if (!s.QuieterFlag && !Listed(work)) return;
  if (s.FourDos) {
    line.Literal(" | TEE nul");
    return;
  }
  std::string pipe;
  if (s.FindProgram && s.FindProgram("MORPIPE", pipe)) {
    line.Literal(" | ");
    line.Outside(pipe);
  } else {
    line.Literal(" >");
  }
}

// One row per keyword, in the order of KeywordList: a keyword writes its
// command word as it stands, or a redirection from its answer file, or
// what its function appends.
struct KeywordRow {
  std::string_view name;
  std::string_view command = {};
  std::string_view answer = {};
  KeywordAppend append = nullptr;
};

constexpr KeywordRow KeywordRows[] = {
    {"#CLS", {}, {}, [](KeywordWork& w, LineBuilder& l) { if (Listed(w)) l.Literal("CLS"); }},
    {"#OFN", {}, {}, ContextField<&ScriptContext::ArchivePath>},
    {"#CAP", {}, {}, AppendCapture},
    {"#UNP", {}, {}, [](KeywordWork& w, LineBuilder& l) {
       w.script.RunsMain = true;
       AppendProgram(w, l, w.setup.ProgramName, w.context.MainProgram);
     }},
    {"#DUM", {}, {}, ContextField<&ScriptContext::ScriptBase>},
    {"#EXT", {}, {}, [](KeywordWork& w, LineBuilder& l) { l.Literal(w.context.RequiredExt.View()); }},
    {"#NAM", {}, {}, ContextField<&ScriptContext::WorkPath>},
    {"#TIM", {}, {}, [](KeywordWork& w, LineBuilder& l) { l.Literal(w.setup.NameStamp.View()); }},
    {"#FIL", {}, {}, ContextField<&ScriptContext::ArchiveName>},
    {"#FEX", {}, {}, ContextField<&ScriptContext::ArchiveExt>},
    {"#PFD", {}, {}, ContextField<&ScriptContext::ArchiveDir>},
    {"#MSK", {}, {}, [](KeywordWork& w, LineBuilder& l) { l.Literal(ScriptQuotedWords(w.setup.FileMasks)); }},
    {"#LST", {}, {}, AppendListing},
    {"#DRV", {}, {}, ContextField<&ScriptContext::ArchiveDrive>},
    {"#YES", {}, "89"},
    {"#ALL", {}, "65"},
    {"#NOT", {}, "78"},
    {"#RET", {}, "0"},
    {"#KEY", {}, {}, [](KeywordWork& w, LineBuilder& l) {
       if (w.setup.FourDos) l.Literal("KEYSTACK");
       else l.Outside(HelperOrRemark(w.setup, "MORKEYS"));
     }},
    {"#TMP", {}, {}, [](KeywordWork& w, LineBuilder& l) { l.Outside(w.setup.TempDir); }},
    {"#NUL", {}, {}, [](KeywordWork& w, LineBuilder& l) { l.Literal(w.setup.QuieterFlag ? "NUL" : "CON"); }},
    {"#IEX", "IF EXIST"},
    {"#NEX", "IF NOT EXIST"},
    {"#ERR", "IF ERRORLEVEL"},
    {"#WRT", "ECHO"},
    {"#DUP", "COPY"},
    {"#DEL", "DEL"},
    {"#NER", "IF NOT ERRORLEVEL"},
    {"#JMP", "GOTO"},
    {"#PIP", {}, {}, AppendPipe},
    {"#BRK", {}, {}, [](KeywordWork& w, LineBuilder& l) {
       l.Literal("goto ");
       l.Literal(w.setup.EndLabel.View());
     }},
    {"#SKP", {}, "83"},
    {"#ALT", {}, {}, [](KeywordWork& w, LineBuilder& l) {
       w.script.RunsAlternative = true;
       AppendProgram(w, l, w.setup.AltProgramName, w.context.AltProgram);
     }},
    {"#PWD", {}, {}, ContextField<&ScriptContext::PwdArg>},
    {"#OUT", {}, {}, ContextField<&ScriptContext::OutArg>},
    {"#END"},  // separates lines, and so writes nothing
};

constexpr bool RowsFollowKeywordList() {
  for (int k = 0; k < kKeywordCount; ++k)
    if (KeywordRows[k].name != KeywordList.substr(4 * static_cast<std::size_t>(k), 4)) return false;
  return true;
}
static_assert(std::size(KeywordRows) == kKeywordCount, "one row per keyword");
static_assert(RowsFollowKeywordList(), "the rows stand in the order of KeywordList");

// Codes past the list give nothing.
void AppendKeyword(KeywordWork& work, LineBuilder& line, int keyword) {
  if (keyword < 0 || keyword >= kKeywordCount) return;
  const KeywordRow& row = KeywordRows[keyword];
  if (!row.command.empty()) {
    line.Literal(row.command);
  } else if (!row.answer.empty()) {
    line.Literal(" < ");
    line.Outside(AnswerRedirection(work.setup, row.answer));
  } else if (row.append != nullptr) {
    row.append(work, line);
  }
}

// One template line (the text between two #END pairs) with its keywords
// expanded; false when #UNP or #ALT failed.
bool ExpandTemplateLine(KeywordWork& work, std::string_view source, std::string& out) {
  LineBuilder line;
  work.templateLine = source;
  std::size_t i = 0;
  while (i < source.size()) {
    std::size_t marker = source.find(static_cast<char>(KeywordMarker), i);
    if (marker == std::string_view::npos) {
      line.Literal(source.substr(i));
      break;
    }
    line.Literal(source.substr(i, marker - i));
    if (marker + 1 >= source.size()) break;  // a marker without its code
    std::uint8_t code = static_cast<std::uint8_t>(source[marker + 1]);
    int blanks = code == 0 ? 0 : ItemTrailingBlanks(code);
    int keyword = code == 0 ? -1 : ItemIndex(code);
    AppendKeyword(work, line, keyword);
    if (work.failed) return false;
    line.Literal(std::string(static_cast<std::size_t>(blanks), ' '));
    i = marker + 2;
  }
  out = std::move(line.text);
  return true;
}

// An empty line counts as blank.
bool IsBlankLine(const std::string& line) {
  for (char c : line)
    if (!BlankSet.Contains(c)) return false;
  return true;
}

template <typename T>
std::string Quoted(const T& s) { return ScriptQuoted(s); }

}  // namespace

ScriptText BuildScriptText(std::string_view expandedTemplate, ScriptContext& context, const ScriptSetup& setup) {
  ScriptText script;
  std::vector<std::string>& lines = script.Lines;
  const bool backUp = setup.TypeFlags == kBackUpFlags;
  const bool rename = setup.TypeFlags == kRenameFlags && context.ArchiveExt.View() != context.RequiredExt.View();
  const std::string backUpCopy = context.ScriptBase + ".BAK";

  lines.push_back("@ECHO OFF");
  lines.push_back("BREAK OFF");
  if (setup.FourDos) lines.push_back("SWAPPING OFF");
  if (backUp) lines.push_back("COPY " + Quoted(context.ArchivePath) + " " + Quoted(backUpCopy) + " > NUL");
  if (rename) {
    context.WorkPath = context.ArchiveDir + setup.NameStamp.Str() + context.RequiredExt.Str();
    lines.push_back("ren " + Quoted(context.ArchivePath) + " " + std::string(setup.NameStamp.View()) +
                    std::string(context.RequiredExt.View()));
  }

  KeywordWork work{context, setup, script, false, {}};
  std::string_view source = expandedTemplate;
  const std::string separator{static_cast<char>(KeywordMarker), static_cast<char>(ItemCode(kKeyEND, 0))};
  std::size_t start = 0;
  for (;;) {
    std::size_t end = source.find(separator, start);
    std::string_view piece = source.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::string out;
    if (!ExpandTemplateLine(work, piece, out)) {
      script.Result = kScriptProgramMissing;
      return script;
    }
    if (!IsBlankLine(out)) lines.push_back(std::move(out));
    if (end == std::string_view::npos) break;
    start = end + separator.size();
  }

  // The end label stands before the restore lines, so that a template's
  // jump to it (#BRK) still gives the archive back.
  lines.push_back(std::string(1, ':').append(setup.EndLabel.View()));
  if (backUp) {
    lines.push_back("IF NOT EXIST " + Quoted(context.ArchivePath) + " COPY " + Quoted(backUpCopy) + " " +
                    Quoted(context.ArchivePath) + " > NUL");
    lines.push_back("IF EXIST " + Quoted(backUpCopy) + " DEL " + Quoted(backUpCopy) + " > NUL");
  }
  if (rename) lines.push_back("REN " + Quoted(context.WorkPath) + " " + Quoted(context.ArchiveName + context.ArchiveExt));
  if (!setup.QuieterFlag) lines.push_back("ECHO.");
  if (setup.FourDos) {
    lines.push_back("SWAPPING ON");
    lines.push_back("QUIT");
  }
  // Whatever a text brought in (a password read from a file with its CR
  // LF, a directory's name), a line stays one line of the script.
  for (const std::string& line : lines) {
    if (line.find_first_of("\r\n\x1a") != std::string::npos) {
      script.Result = kScriptLineBreak;
      lines.clear();
      break;
    }
  }
  return script;
}

}  // namespace tav
