// The three ways tavcmd is started: "/c LINE...", "FILE [ARGS...]", and
// alone, with a prompt.
#pragma once

#include <string>
#include <vector>

namespace tav {

// arguments without the program's own name; the result is the exit status,
// the final ERRORLEVEL.
int RunInterpreter(const std::vector<std::string>& arguments);

}  // namespace tav
