/*
 * Turns outside texts into words that the interpreter reads as plain text, for script lines and
 * for its command line. Texts that cannot stand in a script go into one process-wide list of
 * variables. ScriptVariablesSafe and InterpretedLineLength read that list, so both must be called
 * before TakeScriptVariables empties it.
 */
#include "batch/script_quoting.h"

#include <string>
#include <vector>

#include "platform/host.h"
#include "run/run_options.h"
#include "text/char_set.h"

namespace tav {
namespace {

constexpr CharSet SpecialToInterpreter() {
  CharSet set;
  set.AddAll(kInterpreterSpecials);
  return set;
}
constexpr CharSet kSpecialToInterpreter = SpecialToInterpreter();

std::vector<ScriptVariable> variables;

bool HoldsNonAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// The variable that carries s, the same one for the same text.
std::string VariableFor(std::string_view s) {
  for (const ScriptVariable& v : variables)
    if (v.Value == s) return v.Name;
  // Numbers follow the list's size, so they start at TAV_TEXT1 again after each
  // TakeScriptVariables.
  variables.push_back({"TAV_TEXT" + std::to_string(variables.size() + 1), std::string(s)});
  return variables.back().Name;
}

std::string Quoted(std::string_view s, bool doublePercent, bool inScript) {
  if (!NeedsScriptQuotes(s)) return std::string(s);
  if (inScript && kScriptTextsInEnvironment && HoldsNonAscii(s)) return "\"%" + VariableFor(s) + "%\"";
  std::string q = "\"";
  for (char c : s) {
    q += c;
    if (c == '"' || (c == '%' && doublePercent)) q += c;
  }
  // Otherwise the last backslash of "C:\my out\" would turn the closing quote into a character of
  // the name.
  if (kDoubleBackslashBeforeQuote && q.back() == '\\') q += '\\';
  q += '"';
  return q;
}

}  // namespace

bool NeedsScriptQuotes(std::string_view s) {
  for (char c : s)
    if (kSpecialToInterpreter.Contains(c)) return true;
  return kScriptTextsInEnvironment && HoldsNonAscii(s);
}

std::string ScriptQuoted(std::string_view s) { return Quoted(s, true, true); }
std::string CommandLineQuoted(std::string_view s) { return Quoted(s, !kCommandLineKeepsPercent, false); }

bool ScriptVariablesSafe() {
  for (const ScriptVariable& v : variables)
    if (v.Value.find_first_of("%\"") != std::string::npos) return false;
  return true;
}

std::size_t InterpretedLineLength(std::string_view line) {
  std::size_t length = line.size();
  for (const ScriptVariable& v : variables) {
    const std::string reference = "%" + v.Name + "%";
    // The percent signs keep TAV_TEXT1 from matching inside TAV_TEXT10. "%TAV_TEXT1%" has 11
    // characters, so a value of 302 bytes adds 291; for a shorter value the unsigned difference
    // wraps and the sum still comes out right.
    for (std::size_t at = line.find(reference); at != std::string_view::npos; at = line.find(reference, at + 1))
      length += v.Value.size() - reference.size();
  }
  return length;
}

std::vector<ScriptVariable> TakeScriptVariables() {
  std::vector<ScriptVariable> taken;
  taken.swap(variables);
  return taken;
}

std::string ScriptQuotedWords(std::string_view all) {
  std::string out;
  std::size_t i = 0;
  while (i < all.size()) {
    // Blanks are copied one by one, so runs of them keep their length.
    if (all[i] == ' ') {
      out += ' ';
      ++i;
      continue;
    }
    std::size_t end = all.find(' ', i);
    if (end == std::string_view::npos) end = all.size();
    // A blank typed inside one mask is part of it, not a separator.
    out += ScriptQuoted(RestoreBlanks(all.substr(i, end - i)));
    i = end;
  }
  return out;
}

}  // namespace tav
