// Texts from outside the configuration (file names, what the user typed,
// the temporary directory) go into scripts quoted when they hold a character
// that the command interpreter treats specially, so that a name can never
// become a redirection, a pipe or a variable. Other texts stay as they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/counted_string.h"

namespace tav {

// True when s holds a character the host's interpreter treats specially
// (kInterpreterSpecials: blanks, quotes, "<", ">", "|", "%"; for cmd.exe also
// "&", "^", "(", ")" and "!"), or, for cmd.exe, a byte outside ASCII.
bool NeedsScriptQuotes(std::string_view s);
inline bool NeedsScriptQuotes(const Text& s) { return NeedsScriptQuotes(s.View()); }

// s in double quotes with a double quote doubled and "%" doubled when it
// needs quotes (and, where programs read a backslash before a quote as a
// quote, a final backslash doubled); s unchanged otherwise. Not a Text: the quotes may take it
// past 255 characters, and cut it would name another file.
std::string ScriptQuoted(std::string_view s);
inline std::string ScriptQuoted(const Text& s) { return ScriptQuoted(s.View()); }
inline std::string ScriptQuoted(const std::string& s) { return ScriptQuoted(std::string_view(s)); }
inline std::string ScriptQuoted(const char* s) { return ScriptQuoted(std::string_view(s)); }

// As ScriptQuoted, for the command line that starts the interpreter on a
// script ("call " + the script): where the interpreter takes "%" there as it
// stands, it is not doubled.
std::string CommandLineQuoted(std::string_view s);
inline std::string CommandLineQuoted(const Text& s) { return CommandLineQuoted(s.View()); }
inline std::string CommandLineQuoted(const std::string& s) { return CommandLineQuoted(std::string_view(s)); }

// Where the host's interpreter cannot read names outside ASCII from the
// script (kScriptTextsInEnvironment), ScriptQuoted writes such a text as a
// variable, "%TAV_TEXT1%" in quotes, and notes its name and value here:
// the script's runner sets them in the environment the interpreter gets.
struct ScriptVariable {
  std::string Name;
  std::string Value;
};
// The variables noted since the last call, and none noted any more.
std::vector<ScriptVariable> TakeScriptVariables();
// False when a variable noted since then holds "%" or a double quote, which
// the interpreter would not hand on as they stand.
bool ScriptVariablesSafe();

// The length of a script line as the interpreter reads it: the reference
// to each variable noted since the last TakeScriptVariables counts as the
// variable's value.
std::size_t InterpretedLineLength(std::string_view line);

// Each blank-separated word of s quoted on its own.
std::string ScriptQuotedWords(std::string_view s);

}  // namespace tav
