#include "shell/line_parser.h"

#include "shell/argument_split.h"

namespace tav {
namespace {

bool IsSpecial(char c) { return c == '<' || c == '>' || c == '|'; }

// The target of a redirection: blanks skipped, then a word that ends at a
// blank or at "<", ">" or "|" outside quotes. Empty when there is none.
std::string TakeTarget(std::string_view line, std::size_t& i) {
  while (i < line.size() && IsShellBlank(line[i])) ++i;
  std::size_t start = i;
  i = QuotedWordEnd(line, i, "<>|");
  return Unquote(line.substr(start, i - start));
}

bool IsBlankText(std::string_view text) {
  for (char c : text)
    if (!IsShellBlank(c)) return false;
  return true;
}

}  // namespace

ParsedLine ParseShellLine(std::string_view line) {
  ParsedLine result;
  PipePart part;
  bool quoted = false;
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == '"') {
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        part.text += "\"\"";
        i += 2;
        continue;
      }
      quoted = !quoted;
      part.text += c;
      ++i;
      continue;
    }
    if (quoted || !IsSpecial(c)) {
      part.text += c;
      ++i;
      continue;
    }
    if (c == '|') {
      if (IsBlankText(part.text)) result.valid = false;
      result.parts.push_back(std::move(part));
      part = PipePart();
      ++i;
      continue;
    }
    Redirection r;
    if (c == '<') {
      r.kind = RedirectionKind::Input;
      ++i;
    } else if (i + 1 < line.size() && line[i + 1] == '>') {
      r.kind = RedirectionKind::Append;
      i += 2;
    } else {
      r.kind = RedirectionKind::Output;
      ++i;
    }
    r.target = TakeTarget(line, i);
    if (r.target.empty()) result.valid = false;
    part.redirections.push_back(std::move(r));
  }
  // A pipe needs a command on both sides; a line of only blanks is no command.
  if (!result.parts.empty() && IsBlankText(part.text)) result.valid = false;
  result.parts.push_back(std::move(part));
  return result;
}

}  // namespace tav
