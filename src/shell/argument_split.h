// Splitting command text into words at blanks and tabs; double quotes group
// a part that holds blanks, and two double quotes inside quotes stand for one.
// SplitArguments (platform/child_process.h) gives the words without quotes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tav {

inline bool IsShellBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view SkipShellBlanks(std::string_view text);
std::string_view TrimShellBlanks(std::string_view text);
// Equal without regard to case (ASCII letters), as command words compare.
bool IsSameWord(std::string_view a, std::string_view b);

// Words exactly as written, quotes kept: batch parameters and FOR sets, so
// that "%1" pastes a quoted name back as one word. Extra separators (for
// FOR sets "," and ";") split as blanks do.
std::vector<std::string> SplitWordsAsWritten(std::string_view text, std::string_view separators = "");

// One word from position (blanks before it skipped): its text as written and
// the position after it.
struct WordSpan {
  std::string written;
  std::size_t end = 0;
};
WordSpan TakeWord(std::string_view text, std::size_t position);

// The end of the word that starts at position: the first blank, or
// character of stops, outside double quotes.
std::size_t QuotedWordEnd(std::string_view text, std::size_t position, std::string_view stops = "");

// The quotes of a word as written removed ("a""b" gives a"b).
std::string Unquote(std::string_view written);

}  // namespace tav
