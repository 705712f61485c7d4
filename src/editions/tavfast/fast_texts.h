// What tavfast says: its banner, its usage text and the message lines of
// its termination codes.
#pragma once

#include <string>
#include <vector>

#include "run/run_options.h"
#include "text/counted_string.h"

namespace tav {

// The eighteen lines of the usage text, with the host's switch character.
std::vector<std::string> FastUsageLines();

// The four lines of the banner.
std::vector<std::string> FastBannerLines();

// As the full edition's, except code 5: without a compiled configuration
// this edition can only send the user to the full one.
Text FastTerminationMessage(int code, const ConfigurationFileNameSet& names, long typeCount = 0,
                           long identifierCount = 0);

}  // namespace tav
