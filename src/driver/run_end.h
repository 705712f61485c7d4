// The end of a run that every edition shares: the clean-up steps and the
// one message line. The edition's own end calls it and then leaves the
// program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/run.h"
#include "run/termination.h"
#include "store/compiled_configuration.h"
#include "text/counted_string.h"

namespace tav {

// The message line of a termination code, empty where the code has none.
// names serve the codes of a corrupt file, typeCount and identifierCount
// code 9.
Text TerminationMessage(int code, const ConfigurationFileNameSet& names, long typeCount = 0, long identifierCount = 0);

// The four lines of an edition's banner, which names it and the host.
std::vector<std::string> BannerLinesOf(std::string_view edition);

// The lines of the usage text that every edition shows alike: the options
// from "U" to "E, X", and the first line, with the host's switch character.
std::string UsageHeadLine();
std::vector<std::string> UsageOptionLines();

// tav's twenty lines of the usage text, which the windowed edition shows
// too, with the host's switch character.
std::vector<std::string> UsageLines();

// What an edition says at the end of a run.
struct EndTexts {
  std::vector<std::string> (*Usage)();  // the lines of code 63
  Text (*Message)(int code, const ConfigurationFileNameSet& names, long typeCount, long identifierCount);
};

// The configuration that the run's end closes, and whose counts code 9
// tells: set once by the run flow when the run begins.
void ClosesAtRunEnd(LoadedConfiguration& configuration);

// Puts back what the run changed and removes what it made, then writes the
// caller's message line, or else the lines of the code from texts.
void FinishRun(Run& run, int code, const std::string_view* message, const EndTexts& texts);

}  // namespace tav
