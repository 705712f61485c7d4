/*
 * Tests script lines against the host's two limits, on paths and on line length. PathWordsOfLine
 * yields the candidate paths that FirstPathPastHostLimits checks. LinesFitInterpreter relies on
 * the variables noted while quoting, so it must run before TakeScriptVariables empties them.
 */
#include "batch/script_limits.h"

#include "batch/script_quoting.h"
#include "platform/file_io.h"
#include "platform/host.h"

namespace tav {

std::vector<std::string> PathWordsOfLine(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  bool separator = false;
  auto finish = [&] {
    if (separator) words.push_back(word);
    word.clear();
    separator = false;
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      // Two quotes inside quotes stand for one.
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        word += '"';
        ++i;
      } else {
        // A quote changes the state without ending the word, so blanks inside quotes stay in the
        // path.
        quoted = !quoted;
      }
    } else if (!quoted && (c == ' ' || c == '\t' || c == '<' || c == '>' || c == '|')) {
      finish();
    } else {
      word += c;
      if (IsPathSeparator(c)) separator = true;
    }
  }
  // The end of the line ends the last word too; without this "x /a" would yield no path.
  finish();
  return words;
}

std::string FirstPathPastHostLimits(const std::vector<std::string>& lines,
                                    const std::vector<std::string>& extraPaths) {
  for (const std::string& path : extraPaths)
    if (!HostPathWithinLimits(path)) return path;
  for (const std::string& line : lines)
    for (const std::string& word : PathWordsOfLine(line))
      if (!HostPathWithinLimits(word)) return word;
  return std::string();
}

bool LinesFitInterpreter(const std::vector<std::string>& lines) {
  // Zero stands for an interpreter without a limit.
  if (kLongestScriptLine == 0) return true;
  for (const std::string& line : lines)
    if (InterpretedLineLength(line) > kLongestScriptLine) return false;
  return true;
}

}  // namespace tav
