// Turning the command line into RunOptions.
#pragma once

#include <string>
#include <vector>

#include "run/run_options.h"

namespace tav {

enum class StartupResult { Ok, CommandLineTooLong };

// Joins the arguments into CommandTail and sets ProgramBasePath.
StartupResult CaptureStartup(const std::vector<std::string>& arguments);

// The command text for a list of arguments: joined by single spaces, a blank
// inside an argument as "?" (or kProtectedBlank in a G or W option). Returns
// false when the text would exceed 255 characters.
bool JoinCommandTail(const std::vector<std::string>& arguments, std::string& tail);

// The path without its extension: the part after the last "." of the last
// component goes, with the dot; a name without extension stays whole.
std::string StripExtension(const std::string& path);

// Fills Options from CommandTail. Ends the run with code 63 for the usage
// case or --help, and with 0 for --version (the banner is already shown).
void ParseCommandLine();

// The parse itself, without ending the run: true when the usage applies.
bool ParseCommandText(const Text& commandText, RunOptions& options,
                      ConfigurationFileNameSet& names);

}  // namespace tav
