#include "batch/script_text.h"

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
  std::size_t quotedEnd = std::string::npos;

  void Literal(std::string_view s) { text += s; }
  void Outside(const Text& s) { Outside(s.View()); }
  void Outside(const std::string& s) { Outside(std::string_view(s)); }
  void Outside(std::string_view s) {
    std::string q = ScriptQuoted(s);
    std::string_view v = q;
    bool quoted = v.size() >= 2 && v.front() == '"' && NeedsScriptQuotes(s);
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
};

std::string AnswerRedirection(const ScriptSetup& setup, const char* code) {
  return setup.AnswerBase + "." + code;
}

// A helper program on the search path, or ":REM" when it is missing.
std::string HelperOrRemark(const ScriptSetup& setup, const char* name) {
  std::string found;
  return setup.FindProgram && setup.FindProgram(name, found) ? found : std::string(":REM");
}

// #UNP and #ALT: the archive itself for the program "*", else the program
// found on the search path.
void AppendProgram(KeywordWork& work, LineBuilder& line, const Text& programString, const std::string& program) {
  if (programString == "*") {
    line.Outside(program);
    return;
  }
  std::string found;
  if (!work.setup.FindProgram || !work.setup.FindProgram(program, found)) {
    work.failed = true;
    return;
  }
  line.Outside(found);
}

void AppendKeyword(KeywordWork& work, LineBuilder& line, int keyword) {
  ScriptContext& c = work.context;
  const ScriptSetup& s = work.setup;
  const bool q = s.QuieterFlag;
  const bool listed = !s.ListFile.empty();
  switch (keyword) {
    case kKeyCLS:
      if (listed) line.Literal("CLS");
      break;
    case kKeyOFN: line.Outside(c.ArchivePath); break;
    case kKeyCAP: {
      std::string capture = HelperOrRemark(s, "MORCAPT");
      if (q) {
        line.Outside(capture);
        line.Literal(" NUL /X");
      } else if (listed) {
        line.Outside(capture);
        line.Literal(" ");
        line.Outside(s.ListFile);
        line.Literal(" /X");
      }
      break;
    }
    case kKeyUNP:
      work.script.RunsMain = true;
      AppendProgram(work, line, s.ProgramName, c.MainProgram);
      break;
    case kKeyDUM: line.Outside(c.ScriptBase); break;
    case kKeyEXT: line.Literal(c.RequiredExt.View()); break;
    case kKeyNAM: line.Outside(c.WorkPath); break;
    case kKeyTIM: line.Literal(s.NameStamp.View()); break;
    case kKeyFIL: line.Outside(c.ArchiveName); break;
    case kKeyFEX: line.Outside(c.ArchiveExt); break;
    case kKeyPFD: line.Outside(c.ArchiveDir); break;
    case kKeyMSK: line.Literal(ScriptQuotedWords(s.FileMasks).View()); break;
    case kKeyLST:
      if (q) {
        line.Literal(" > NUL");
      } else if (listed) {
        line.Literal(" > ");
        line.Outside(s.ListFile);
      }
      break;
    case kKeyDRV: line.Outside(c.ArchiveDrive); break;
    case kKeyYES:
    case kKeyALL:
    case kKeyNOT:
    case kKeyRET:
    case kKeySKP: {
      const char* code = keyword == kKeyYES   ? "89"
                         : keyword == kKeyALL ? "65"
                         : keyword == kKeyNOT ? "78"
                         : keyword == kKeyRET ? "0"
                                              : "83";
      line.Literal(" < ");
      line.Outside(AnswerRedirection(s, code));
      break;
    }
    case kKeyKEY:
      if (s.FourDos)
        line.Literal("KEYSTACK");
      else
        line.Outside(HelperOrRemark(s, "MORKEYS"));
      break;
    case kKeyTMP: line.Outside(s.TempDir); break;
    case kKeyNUL: line.Literal(q ? "NUL" : "CON"); break;
    case kKeyIEX: line.Literal("IF EXIST"); break;
    case kKeyNEX: line.Literal("IF NOT EXIST"); break;
    case kKeyERR: line.Literal("IF ERRORLEVEL"); break;
    case kKeyWRT: line.Literal("ECHO"); break;
    case kKeyDUP: line.Literal("COPY"); break;
    case kKeyDEL: line.Literal("DEL"); break;
    case kKeyNER: line.Literal("IF NOT ERRORLEVEL"); break;
    case kKeyJMP: line.Literal("GOTO"); break;
    case kKeyPIP:
      if (!q && !listed) break;
      if (s.FourDos) {
        line.Literal(" | TEE nul");
      } else {
        std::string pipe;
        if (s.FindProgram && s.FindProgram("MORPIPE", pipe)) {
          line.Literal(" | ");
          line.Outside(pipe);
        } else {
          line.Literal(" >");
        }
      }
      break;
    case kKeyBRK: line.Literal("goto "); line.Literal(s.EndLabel.View()); break;
    case kKeyALT:
      work.script.RunsAlternative = true;
      AppendProgram(work, line, s.AltProgramName, c.AltProgram);
      break;
    case kKeyPWD: line.Outside(c.PwdArg); break;
    case kKeyOUT: line.Outside(c.OutArg); break;
    default: break;  // #END separates lines; other codes give nothing
  }
}

// One template line (the text between two #END pairs) with its keywords
// expanded; false when #UNP or #ALT failed.
bool ExpandTemplateLine(KeywordWork& work, std::string_view source, std::string& out) {
  LineBuilder line;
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

  KeywordWork work{context, setup, script};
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
