// The end of a run of tav: the usage and banner texts, and the end that
// tav installs.
#pragma once

#include <string>
#include <vector>

#include "frontend/run_end.h"

namespace tav {

// The twenty lines of the usage text, with the host's switch character.
std::vector<std::string> UsageLines();

// The four lines of the banner.
std::vector<std::string> BannerLines();

// Makes Terminate clean up after the run, write the code's message and
// leave the program.
void InstallTavTermination();

}  // namespace tav
