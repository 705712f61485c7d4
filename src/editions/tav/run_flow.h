// The main program's body: the run order of one run of TAV.
#pragma once

#include <string>
#include <vector>

namespace tav {

[[noreturn]] void RunMainProgram(const std::vector<std::string>& arguments);

}  // namespace tav
