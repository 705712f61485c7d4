#include "driver/termination.h"

#include <cstdlib>

#include "batch/answer_files.h"
#include "driver/archive_search.h"
#include "run/run_options.h"
#include "platform/console.h"
#include "process/program_runner.h"
#include "store/compiled_configuration.h"
#include "text/string_utils.h"

namespace tav {

Text TerminationMessage(int code, long typeCount, long identifierCount) {
  auto fileMessage = [](const CountedString<255>& name) {
    return kFailurePrefix + ("file " + name + " not found or corrupt !");
  };
  switch (code) {
    case kTerminateInvalidOptions: return Text(kFailurePrefix) + "invalid options given.";
    case kTerminateNoArchives: return Text(kFailurePrefix) + "no archived files found.";
    case kTerminateTypesCorrupt: return fileMessage(ConfigurationFileNames.Types);
    case kTerminateSourceCorrupt: return fileMessage(ConfigurationFileNames.Source);
    case kTerminateNoUnarchivers: return Text(kFailurePrefix) + "no unarchivers configured.";
    case kTerminateConfigured: return Text(kSuccessPrefix) + "TAV successful configured.";
    case kTerminateIdentifiersCorrupt: return fileMessage(ConfigurationFileNames.Identifiers);
    case kTerminateShownConfiguration:
      return Text(typeCount == 0 ? kFailurePrefix : kSuccessPrefix) + "configuration includes " +
             LongToText(static_cast<std::int32_t>(typeCount), 0) + " file types and " +
             LongToText(static_cast<std::int32_t>(identifierCount), 0) + " identifiers.";
    case kTerminateStringsCorrupt: return fileMessage(ConfigurationFileNames.Strings);
    case kTerminateAborted: return Text(kFailurePrefix) + "TAV aborted by user.";
    default: return Text();
  }
}

std::vector<std::string> UsageLines() {
  const std::string s(1, kSwitchChar);
  return {
      "Usage: TAV <archive> [<archive> ...] [<" + s + "options> ...] [<files> ...]",
      "",
      "Options: after D,S,L,V,R,O,E,X use +/- to show [not] the subversions info",
      "  I[+]        = identify [subversions] only (* default *)",
      "  F           = FAST! search only for extractable archives",
      "  H           = show current configuration",
      "  C[<datnam>] = force TAV configuration with <datnam>, (default TAV.DAT)",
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
      "Example: TAV t1.zip " + s + "x t1.doc",
      "   will extract the file t1.doc from the archive t1.zip.",
  };
}

std::vector<std::string> BannerLines() {
  return {
      "",
      std::string("TAV 1.70  the archive front end for ") + std::string(kHostName),
      "TAV easy util to list & unpack files.  English language edition",
      "",
  };
}

void PrintBanner() {
  for (const std::string& line : BannerLines()) WriteTextLine(line);
}

namespace {

// Steps 1 to 4: put back what the run changed and remove what it made.
void CleanUp() {
  RemoveBreakHooks();
  if (!AnswerBase.Empty()) DeleteAnswerFiles();
  DeleteFoundFileList();
  CloseConfiguration();
  // Once nothing of the run is left in it; anything else keeps it.
  RemoveTempDir();
}

// Steps 1 to 4, then the message line, then the exit.
[[noreturn]] void EndTavRun(int code, const std::string_view* message) {
  // Code 9 reports the counts of the configuration that the clean-up closes.
  long typeCount = FileTypeCount, identifierCount = IdentifierCount;
  CleanUp();
  if (message != nullptr) {
    if (!message->empty()) WriteTextLine(*message);
  } else if (code == kTerminateUsage) {
    for (const std::string& line : UsageLines()) WriteTextLine(line);
  } else {
    Text text = TerminationMessage(code, typeCount, identifierCount);
    if (!text.Empty()) WriteTextLine(text);
  }
  std::exit(code);
}

}  // namespace

void InstallTavTermination() { InstallRunEnd(EndTavRun); }

}  // namespace tav
