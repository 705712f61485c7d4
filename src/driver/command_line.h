// Turning the command line into RunOptions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run/run.h"
#include "run/run_options.h"

namespace tav {

// What an edition's command line knows beyond the form all editions share.
struct OptionRules {
  // The option letters it knows; every other letter sets UnknownOptionFlag.
  std::string_view Letters;
  // A "+" or "-" after an action letter switches the subversion information.
  bool SubversionSigns;
  // The values of the two flags before the first option word.
  std::uint8_t FastFlag;
  std::uint8_t SubversionsFlag;
};

inline constexpr OptionRules kTavOptionRules{"TSDVLEXIORPFHMQCUWG", true, 0, 1};

// The longest word of the command text: a word is held as one text of the
// system (a name, a mask, an option with its path or password), and one cut
// to that size would be another word.
inline constexpr std::size_t kLongestCommandWord = 255;

enum class StartupResult { Ok, WordTooLong };

// The long options of arguments into set; returns the other arguments, in
// their order, which make the command text.
std::vector<std::string> TakeLongOptions(const std::vector<std::string>& arguments, LongOptionSet& set);

// Takes the long options into run.LongOptions, joins the other arguments into
// run.CommandTail and sets run.ProgramBasePath.
StartupResult CaptureStartup(Run& run, const std::vector<std::string>& arguments);

// The command text for a list of arguments: joined by single spaces, a blank
// inside an argument as kProtectedBlank (an argument of blanks only keeps
// them). Returns false when one argument is longer than kLongestCommandWord.
bool JoinCommandTail(const std::vector<std::string>& arguments, std::string& tail);

// The words of a command text: its BlankSet bytes at both ends trimmed, the
// rest split at runs of spaces (only the space separates words).
std::vector<std::string_view> CommandWords(std::string_view text);

// The path without its extension: the part after the last "." of the last
// component goes, with the dot; a name without extension stays whole.
std::string StripExtension(const std::string& path);

// Fills run.Options from run.CommandTail. Ends the run with code 63 for the
// usage case (unless the formats are to be listed) or --help, and with 0 for
// --version (the banner is already shown).
void ParseCommandLine(Run& run, const OptionRules& rules = kTavOptionRules);

// The parse in its steps, for an edition that asks for what is missing
// between them: the words sorted into archives, options and masks; whether
// archive names are still needed (none given, and neither C nor H); the
// defaults filled in and the option words read.
void SortCommandWords(std::string_view commandText, RunOptions& options, const OptionRules& rules);
bool NeedsArchiveNames(const RunOptions& options);
void CompleteOptions(RunOptions& options, ConfigurationFileNameSet& names, const OptionRules& rules);

// Ends the run with code 2 when a text that the user gave (an archive word,
// an option word, a mask) holds a CR or LF: such a text would end a script
// line and make its rest a command.
void RefuseLineBreaks(const RunOptions& options);

// --help ends the run with code 63 and --version with 0.
void EndForLongOptions(const LongOptionSet& set);

// The parse itself, without ending the run: true when the usage applies
// (the option words are acted on all the same).
bool ParseCommandText(std::string_view commandText, RunOptions& options, ConfigurationFileNameSet& names,
                      const OptionRules& rules = kTavOptionRules);

}  // namespace tav
