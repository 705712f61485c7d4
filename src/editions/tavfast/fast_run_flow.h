// tavfast's run: the full edition's run without the configuration steps.
#pragma once

#include <string>
#include <vector>

#include "driver/command_line.h"
#include "platform/child_process.h"

namespace tav {

// Only the letters that read a configuration or act on archives; the fast
// search always, subversion information never.
inline constexpr OptionRules kFastOptionRules{"TSDVLEXIORPQUWG", false, 1, 0};

// interpreter: the one that ships beside tavfast, built in, or none.
[[noreturn]] void RunFastProgram(const std::vector<std::string>& arguments, BuiltInInterpreter interpreter);

}  // namespace tav
