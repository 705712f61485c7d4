#include "batch/script_quoting.h"

#include <string>

#include "platform/host.h"
#include "run/run_options.h"
#include "text/char_set.h"

namespace tav {
namespace {

constexpr CharSet kSpecialToInterpreter{' ', '\t', '"', '<', '>', '|', '%'};

std::string Quoted(std::string_view s, bool doublePercent) {
  if (!NeedsScriptQuotes(s)) return std::string(s);
  std::string q = "\"";
  for (char c : s) {
    q += c;
    if (c == '"' || (c == '%' && doublePercent)) q += c;
  }
  if (kDoubleBackslashBeforeQuote && q.back() == '\\') q += '\\';
  q += '"';
  return q;
}

}  // namespace

bool NeedsScriptQuotes(std::string_view s) {
  for (char c : s)
    if (kSpecialToInterpreter.Contains(c)) return true;
  return false;
}

std::string ScriptQuoted(std::string_view s) { return Quoted(s, true); }
std::string CommandLineQuoted(std::string_view s) { return Quoted(s, !kCommandLineKeepsPercent); }

std::string ScriptQuotedWords(std::string_view all) {
  std::string out;
  std::size_t i = 0;
  while (i < all.size()) {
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
