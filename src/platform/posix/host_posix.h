// POSIX conventions: "/" separates directories, so options begin with "-";
// console lines end with LF so that output pipes cleanly into other tools.
#pragma once

#include <string_view>

namespace tav {

// The host as the banner names it.
inline constexpr std::string_view kHostName = "Linux";

using HostHandle = int;  // a file descriptor
inline constexpr HostHandle kNoHostHandle = -1;

inline constexpr char kPathSeparator = '/';
inline constexpr bool IsPathSeparator(char c) { return c == '/'; }
inline constexpr bool IsAbsoluteHostPath(std::string_view path) { return !path.empty() && path[0] == '/'; }

// What the name of a program file ends with.
inline constexpr std::string_view kProgramExtension = "";

// An option word begins with the switch character.
inline constexpr char kSwitchChar = '-';
inline constexpr bool IsOptionWord(std::string_view word) { return !word.empty() && word[0] == kSwitchChar; }

inline constexpr std::string_view kConsoleLineEnd = "\n";
inline constexpr char kSearchPathSeparator = ':';

// Quoted texts in scripts: tavcmd reads "%%" as "%" on its "/c" command
// line as in a batch file, and a backslash before a quote is a backslash.
inline constexpr bool kCommandLineKeepsPercent = false;
inline constexpr bool kDoubleBackslashBeforeQuote = false;
// What tavcmd treats specially outside double quotes: blanks, quotes,
// redirections, pipes and "%". A text holding any of them is written quoted.
// A missing program is followed by the Debian package that holds it, from
// TAV.PKG, as a command to type.
inline constexpr std::string_view kMissingProgramAdvice = "install it with: apt-get install ";
inline constexpr bool kProgramTableNamesPackages = true;

// tavcmd reads the script's bytes as they are: names outside ASCII stand
// in it unchanged.
inline constexpr bool kScriptTextsInEnvironment = false;

inline constexpr std::string_view kInterpreterSpecials = " \t\"<>|%";

// The longest script line the interpreter takes; 0: tavcmd takes any.
inline constexpr std::size_t kLongestScriptLine = 0;

}  // namespace tav
