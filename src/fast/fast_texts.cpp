/*
 * Holds the wording of the edition without the configuration compiler: usage, banner and
 * termination messages are handed back as text for the caller to show, and nothing is written or
 * remembered here.
 */
#include "fast/fast_texts.h"

#include "frontend/run_end.h"
#include "run/run_options.h"

namespace tav {

std::vector<std::string> FastUsageLines() {
  // A string rather than a bare char, because adding a char to a literal would move the pointer
  // instead of joining text.
  const std::string s(1, kSwitchChar);
  return {
      "Usage: TAV <archive> [<archive> ...] [<" + s + "options> ...] [<files> ...]",
      "",
      "Options:",
      "  I           = identify only, don't shell out (* default *)",
      "  U[<binnam>] = use TAV configuration of <binnam>, (default TAV.EC?)",
      "  W<outpth>   = output path name",
      "  G<passwd>   = archive password",
      "  D, S        = display file(s) on standard output device",
      "  L, V        = list/view archive contents",
      "  Q[+]        = quiet(er) mode, suppresses shell output",
      "  P           = use embedded paths while unpacking",
      "  R, O        = replace existing files",
      "  T           = test archive integrity",
      "  E, X        = extract archive files without overwriting",
      "",
      "Example: TAV *.zip *.arj " + s + "r *.doc *.exe",
      "   will extract all files with the extensions .doc  and .exe",
      "   from all archives with the extension .zip and .arj.",
  };
}

std::vector<std::string> FastBannerLines() {
  return {
      "",
      "TAVFAST! 1.70  the archive front end for Linux",
      "TAV easy util to list & unpack files.  English language edition",
      "",
  };
}

Text FastTerminationMessage(int code, long typeCount, long identifierCount) {
  // Tested first so that this one code gets its own wording, as this edition cannot compile a
  // source; the counts matter only to the shared messages.
  if (code == kTerminateSourceCorrupt) return Text("use full feature version to configure TAV !");
  return TerminationMessage(code, typeCount, identifierCount);
}

}  // namespace tav
