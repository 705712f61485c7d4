// The end of a run of tav: the banner text, and the end that
// tav hands the engine in its hooks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/run_end.h"

namespace tav {

// The four lines of the banner.
std::vector<std::string> BannerLines();

// Terminate's end in tav: cleans up after the run, writes the code's
// message and leaves the program.
[[noreturn]] void EndTavRun(Run& run, int code, const std::string_view* message);

}  // namespace tav
