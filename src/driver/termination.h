// Every run of the main program ends through Terminate.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/counted_string.h"

namespace tav {

enum TerminationCode : int {
  kTerminateNormal = 0,
  kTerminateOneArchive = 1,
  kTerminateInvalidOptions = 2,
  kTerminateNoArchives = 3,
  kTerminateTypesCorrupt = 4,
  kTerminateSourceCorrupt = 5,
  kTerminateNoUnarchivers = 6,
  kTerminateConfigured = 7,
  kTerminateIdentifiersCorrupt = 8,
  kTerminateShownConfiguration = 9,
  kTerminateStringsCorrupt = 10,
  kTerminateUsage = 63,
  kTerminateAborted = 77,
};

inline constexpr std::string_view kFailurePrefix = ":-( ";
inline constexpr std::string_view kSuccessPrefix = ":-) ";

inline constexpr const char* ActionWords[7] = {"extraction", "extraction", "replacement", "replacement",
                                               "test",       "view",       "listing"};

// The message line of a termination code, empty where the code has none.
// typeCount and identifierCount serve code 9.
Text TerminationMessage(int code, long typeCount = 0, long identifierCount = 0);

// The twenty lines of the usage text, with the host's switch character.
std::vector<std::string> UsageLines();

// The four lines of the banner.
std::vector<std::string> BannerLines();
void PrintBanner();

[[noreturn]] void Terminate(int code);
// When SIGTERM or SIGHUP came, or standard output was closed: the same
// cleanup, no message, and the program ends by that signal. Called between
// the steps of a run, where no child runs.
void EndRunIfSignalled();
// The same cleanup, with a message line of the caller's instead of the table's.
[[noreturn]] void TerminateWithMessage(int code, std::string_view message);

}  // namespace tav
