/*
 * Supplies this program's banner and usage text and the function that ends its run.
 * InstallTavTermination registers EndTavRun, which hands the usage and message sources to
 * FinishRun for the clean-up and the closing lines, then leaves the process with the termination
 * code unchanged.
 */
#include "driver/termination.h"

#include <cstdlib>

#include "frontend/run_end.h"
#include "run/run_options.h"

namespace tav {

std::vector<std::string> UsageLines() {
  const std::string s(1, kSwitchChar);
  std::vector<std::string> lines = {
      UsageHeadLine(),
      "",
      "Options: after D,S,L,V,R,O,E,X use +/- to show [not] the subversions info",
      "  I[+]        = identify [subversions] only (* default *)",
      "  F           = FAST! search only for extractable archives",
      "  H           = show current configuration",
      "  C[<datnam>] = force TAV configuration with <datnam>, (default TAV.DAT)",
  };
  for (const std::string& line : UsageOptionLines()) lines.push_back(line);
  lines.insert(lines.end(), {"", "Example: TAV t1.zip " + s + "x t1.doc",
                             "   will extract the file t1.doc from the archive t1.zip."});
  return lines;
}

std::vector<std::string> BannerLines() {
  return {
      "",
      std::string("TAV 1.70  the archive front end for ") + std::string(kHostName),
      "TAV easy util to list & unpack files.  English language edition",
      "",
  };
}

namespace {

[[noreturn]] void EndTavRun(int code, const std::string_view* message) {
  FinishRun(code, message, EndTexts{UsageLines, TerminationMessage});
  // std::exit runs no destructors of the callers' local objects, so the clean-up must be done by
  // now.
  std::exit(code);
}

}  // namespace

void InstallTavTermination() { InstallRunEnd(EndTavRun); }

}  // namespace tav
