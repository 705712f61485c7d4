// The words of the program's command line as the host hands them over.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tav {

// On POSIX the arguments as the shell split them (argv after the program's
// name). On Windows the text after the program's name in GetCommandLine,
// split by SplitArguments: double quotes group a word with blanks and are
// removed, and a backslash is only a backslash ("/W"C:\my dir\"" keeps its
// last backslash, which the C runtime's rules would turn into a quote).
std::vector<std::string> CommandArguments(int argc, char** argv);

// The arguments by the C runtime's rules (argv after the program's name),
// for the helper programs that scripts and other programs start; on
// Windows read from the wide command line, so that a name outside the ANSI
// code page arrives whole (in UTF-8) instead of with "?" in it.
std::vector<std::string> RuntimeArguments(int argc, char** argv);

// The command line after the program's name exactly as written, where the
// host keeps it (Windows); nothing on POSIX, whose programs get only argv.
std::optional<std::string> WrittenCommandLine();

}  // namespace tav
