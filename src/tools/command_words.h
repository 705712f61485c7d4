// The words of a helper program's command line.
#pragma once

#include <string>
#include <vector>

#include "text/counted_string.h"

namespace tav {

// The command line read as DOS hands it over: the arguments joined by
// blanks, split at every character with code 32 or less. Quotation marks
// stay in the words and hold nothing together. Run by tavcmd, the line is
// the one the script wrote, quotation marks included (CMDLINE); on Windows
// every program has the line as written.
std::vector<Text> SplitCommandWords(int argc, const char* const* argv);

// The arguments that hold anything, each one word: a file name with a blank
// in it, quoted on the host's command line, stays whole.
std::vector<std::string> ArgumentWords(int argc, const char* const* argv);

}  // namespace tav
