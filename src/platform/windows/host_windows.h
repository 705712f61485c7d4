// Windows conventions, the DOS ones: "\" separates directories and a drive
// letter with ":" may lead a path ("/" is read as a separator too, as
// Windows itself does); a word holding "/" is an option word; console lines
// end with CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tav {

// The host as the banner names it.
inline constexpr std::string_view kHostName = "Windows";

using HostHandle = std::intptr_t;  // a Win32 HANDLE; -1 is INVALID_HANDLE_VALUE
inline constexpr HostHandle kNoHostHandle = -1;

inline constexpr char kPathSeparator = '\\';
inline constexpr bool IsPathSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }
// "\dir", "C:\dir" and "\\host\share" name the same place from every
// current directory.
inline constexpr bool IsAbsoluteHostPath(std::string_view path) {
  return (!path.empty() && (path[0] == '\\' || path[0] == '/')) ||
         (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/'));
}

inline constexpr std::string_view kProgramExtension = ".exe";

inline constexpr char kSwitchChar = '/';
inline constexpr bool IsOptionWord(std::string_view word) {
  return word.find(kSwitchChar) != std::string_view::npos;
}

inline constexpr std::string_view kConsoleLineEnd = "\r\n";
inline constexpr char kSearchPathSeparator = ';';

// Quoted texts in scripts: cmd.exe takes "%" as it stands on its "/c"
// command line (only a batch file's lines read "%%" as "%"), and programs
// that parse their command line with the C runtime read a backslash before
// a quote as a quote, so a quoted text ending with one has it doubled.
inline constexpr bool kCommandLineKeepsPercent = true;
inline constexpr bool kDoubleBackslashBeforeQuote = true;
// What cmd.exe treats specially outside double quotes: besides blanks,
// quotes, redirections, pipes and "%", the command separator "&", the
// escape "^", the brackets of a command group and the "!" of delayed
// expansion. A text holding any of them is written quoted.
// A missing program is followed by where to get it: the rest of its line
// in TAV.PKG, a download page.
inline constexpr std::string_view kMissingProgramAdvice = "get it from: ";
inline constexpr bool kProgramTableNamesPackages = false;

// cmd.exe reads a script in the console's OEM code page, which holds few of
// the names a user may have (and "chcp 65001" is not to be relied on), but
// it expands a variable of its environment as the wide string it is. So a
// text outside ASCII goes to the script as a variable ("%TAV_TEXT1%"), set
// from the name itself, never narrowed into "?".
inline constexpr bool kScriptTextsInEnvironment = true;

inline constexpr std::string_view kInterpreterSpecials = " \t\"<>|%&^()!";

// The longest script line cmd.exe takes, its variables expanded: it cuts a
// longer one and runs the rest as a command of its own.
inline constexpr std::size_t kLongestScriptLine = 8191;

}  // namespace tav
