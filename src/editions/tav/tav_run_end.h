// The end of a run of tav: the banner text, and the end that
// tav installs.
#pragma once

#include <string>
#include <vector>

#include "driver/run_end.h"

namespace tav {

// The four lines of the banner.
std::vector<std::string> BannerLines();

// Makes Terminate clean up after the run, write the code's message and
// leave the program.
void InstallTavTermination();

}  // namespace tav
