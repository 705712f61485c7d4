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

// The command line after the program's name exactly as written, where the
// host keeps it (Windows); nothing on POSIX, whose programs get only argv.
std::optional<std::string> WrittenCommandLine();

}  // namespace tav
