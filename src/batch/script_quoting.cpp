#include "batch/script_quoting.h"

#include <string>

#include "run/run_options.h"
#include "text/char_set.h"

namespace tav {
namespace {

constexpr CharSet kSpecialToInterpreter{' ', '\t', '"', '<', '>', '|', '%'};

}  // namespace

bool NeedsScriptQuotes(std::string_view s) {
  for (char c : s)
    if (kSpecialToInterpreter.Contains(c)) return true;
  return false;
}

std::string ScriptQuoted(std::string_view s) {
  if (!NeedsScriptQuotes(s)) return std::string(s);
  std::string q = "\"";
  for (char c : s) {
    q += c;
    if (c == '"' || c == '%') q += c;
  }
  q += '"';
  return q;
}

Text ScriptQuotedWords(const Text& s) {
  std::string out;
  std::string_view all = s.View();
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
    out += ScriptQuoted(RestoreBlanks(Text(all.substr(i, end - i))));
    i = end;
  }
  return Text(out);
}

}  // namespace tav
