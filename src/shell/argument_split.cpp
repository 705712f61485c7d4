/*
 * Finds words by scanning for the first separator outside double quotes. QuotedWordEnd holds that
 * scan; TakeWord and SplitWordsAsWritten skip leading separators, call it for the end and cut the
 * word out with its quotes. Unquote pairs quotes by the same rules, so it reads a cut word as the
 * scan did.
 */
#include "shell/argument_split.h"

namespace tav {
namespace {

bool IsSeparator(char c, std::string_view separators) {
  return IsShellBlank(c) || separators.find(c) != std::string_view::npos;
}

}  // namespace

std::size_t QuotedWordEnd(std::string_view text, std::size_t i, std::string_view separators) {
  bool quoted = false;
  while (i < text.size()) {
    char c = text[i];
    if (c == '"') {
      // A doubled quote is a literal only inside quotes; outside, the pair opens and closes an
      // empty group. A quote left open runs to the end of the text.
      if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
        i += 2;
        continue;
      }
      quoted = !quoted;
    } else if (!quoted && IsSeparator(c, separators)) {
      break;
    }
    ++i;
  }
  return i;
}

std::string_view SkipShellBlanks(std::string_view text) {
  while (!text.empty() && IsShellBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TrimShellBlanks(std::string_view text) {
  text = SkipShellBlanks(text);
  while (!text.empty() && IsShellBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsSameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

std::string Unquote(std::string_view written) {
  std::string out;
  bool quoted = false;
  for (std::size_t i = 0; i < written.size(); ++i) {
    char c = written[i];
    if (c == '"') {
      if (quoted && i + 1 < written.size() && written[i + 1] == '"') {
        out += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
      continue;
    }
    out += c;
  }
  return out;
}

WordSpan TakeWord(std::string_view text, std::size_t position) {
  while (position < text.size() && IsShellBlank(text[position])) ++position;
  // With only blanks left the word is empty and end is text.size().
  std::size_t end = QuotedWordEnd(text, position, "");
  return WordSpan{std::string(text.substr(position, end - position)), end};
}

std::vector<std::string> SplitWordsAsWritten(std::string_view text, std::string_view separators) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (true) {
    while (i < text.size() && IsSeparator(text[i], separators)) ++i;
    if (i >= text.size()) break;
    // text[i] is no separator here, so the end lies past i: the loop advances and no empty word is
    // stored.
    std::size_t end = QuotedWordEnd(text, i, separators);
    words.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

}  // namespace tav
