// tavfast's run: the full edition's run without the configuration steps.
#pragma once

#include <string>
#include <vector>

#include "driver/command_line.h"

namespace tav {

// Only the letters that read a configuration or act on archives; the fast
// search always, subversion information never.
inline constexpr OptionRules kFastOptionRules{"TSDVLEXIORPQUWG", false, 1, 0};

// Makes Terminate clean up after the run, write tavfast's message for the
// code and leave the program.
void InstallFastTermination();

[[noreturn]] void RunFastProgram(const std::vector<std::string>& arguments);

}  // namespace tav
