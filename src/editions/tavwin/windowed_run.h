// tavwin's run: tav's engine in a text window, asking there for what the
// command line lacks, ending with a message box, and leaving the compiling
// of the configuration to the DOS edition, which it starts in a session.
#pragma once

#include <string>
#include <vector>

#include "run/run_options.h"
#include "text/counted_string.h"

namespace tav {

// The message box line of a termination code: the code's message (the
// edition has no prefixes), and its own lines for 0, 1, 63 and 77.
Text WindowedMessage(int code, const ConfigurationFileNameSet& names, long typeCount, long identifierCount);

[[noreturn]] void RunWindowedProgram(const std::vector<std::string>& arguments);

}  // namespace tav
