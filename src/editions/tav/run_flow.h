// The main program's body: the run order of one run of TAV.
#pragma once

#include <string>
#include <vector>

#include "platform/child_process.h"

namespace tav {

// interpreter: the one that ships beside tav, built in, or none.
[[noreturn]] void RunMainProgram(const std::vector<std::string>& arguments, BuiltInInterpreter interpreter);

}  // namespace tav
