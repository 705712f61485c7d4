/*
 * Puts together tavfast's banner, usage and messages from the texts shared by the editions, with
 * its own wording where it differs.
 */
#include "editions/tavfast/fast_texts.h"

#include "driver/run_end.h"
#include "run/run_options.h"

namespace tav {

std::vector<std::string> FastUsageLines() {
  const std::string s(1, kSwitchChar);
  std::vector<std::string> lines = {
      UsageHeadLine(),
      "",
      "Options:",
      "  I           = identify only, don't shell out (* default *)",
  };
  // Four lines stand before these and four after, so the eighteen lines of the whole text need ten
  // from here.
  for (const std::string& line : UsageOptionLines()) lines.push_back(line);
  lines.insert(lines.end(), {"", "Example: TAV *.zip *.arj " + s + "r *.doc *.exe",
                             "   will extract all files with the extensions .doc  and .exe",
                             "   from all archives with the extension .zip and .arj."});
  return lines;
}

std::vector<std::string> FastBannerLines() { return BannerLinesOf("TAVFAST!"); }

Text FastTerminationMessage(int code, const ConfigurationFileNameSet& names, long typeCount, long identifierCount) {
  // Answered before the shared lookup, so names and counts play no part for this code.
  if (code == kTerminateSourceCorrupt) return Text("use full feature version to configure TAV !");
  return TerminationMessage(code, names, typeCount, identifierCount);
}

}  // namespace tav
