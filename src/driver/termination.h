// The end of a run of tav: the message lines of the termination codes, the
// usage and banner texts, and the end that tav installs.
#pragma once

#include <string>
#include <vector>

#include "run/termination.h"
#include "text/counted_string.h"

namespace tav {

// The message line of a termination code, empty where the code has none.
// typeCount and identifierCount serve code 9.
Text TerminationMessage(int code, long typeCount = 0, long identifierCount = 0);

// The twenty lines of the usage text, with the host's switch character.
std::vector<std::string> UsageLines();

// The four lines of the banner.
std::vector<std::string> BannerLines();
void PrintBanner();

// Makes Terminate clean up after the run, write the code's message and
// leave the program.
void InstallTavTermination();

}  // namespace tav
