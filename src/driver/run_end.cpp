/*
 * Ends a run: undoes its side effects, then tells the outcome in a text chosen by termination
 * code. FinishRun first takes the counts out of the registered configuration, has CleanUp close it
 * and remove the run's files, and only then writes the message, flushes the console and lets a
 * pending signal end the process. ClosesAtRunEnd shares that configuration through one pointer,
 * null until it is called. The banner and usage builders just return lines, so their callers
 * decide where these go.
 */
#include "driver/run_end.h"

#include "batch/answer_files.h"
#include "driver/archive_search.h"
#include "driver/standard_input_archive.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/termination_signals.h"
#include "process/program_runner.h"
#include "store/compiled_configuration.h"
#include "text/string_utils.h"

namespace tav {

Text TerminationMessage(int code, const ConfigurationFileNameSet& names, long typeCount, long identifierCount) {
  auto fileMessage = [](const CountedString<255>& name) {
    return FailurePrefix + ("file " + name + " not found or corrupt !");
  };
  switch (code) {
    case kTerminateInvalidOptions: return Text(FailurePrefix) + "invalid options given.";
    case kTerminateNoArchives: return Text(FailurePrefix) + "no archived files found.";
    case kTerminateTypesCorrupt: return fileMessage(names.Types);
    case kTerminateSourceCorrupt: return fileMessage(names.Source);
    case kTerminateNoUnarchivers: return Text(FailurePrefix) + "no unarchivers configured.";
    case kTerminateConfigured: return Text(SuccessPrefix) + "TAV successful configured.";
    case kTerminateIdentifiersCorrupt: return fileMessage(names.Identifiers);
    // Zero file types turn the prefix into the failure one while the sentence stays the same; the
    // identifier count has no influence on it.
    case kTerminateShownConfiguration:
      return Text(typeCount == 0 ? FailurePrefix : SuccessPrefix) + "configuration includes " +
             LongToText(static_cast<std::int32_t>(typeCount), 0) + " file types and " +
             LongToText(static_cast<std::int32_t>(identifierCount), 0) + " identifiers.";
    case kTerminateStringsCorrupt: return fileMessage(names.Strings);
    case kTerminateAborted: return Text(FailurePrefix) + "TAV aborted by user.";
    // Codes that end without a word, such as kTerminateNormal, give an empty text, and FinishRun
    // then writes no line.
    default: return Text();
  }
}

std::vector<std::string> BannerLinesOf(std::string_view edition) {
  return {
      "",
      std::string(edition) + " 1.70  the archive front end for " + std::string(kHostName),
      "TAV easy util to list & unpack files.  English language edition",
      "",
  };
}

std::string UsageHeadLine() {
  return "Usage: TAV <archive> [<archive> ...] [<" + std::string(1, kSwitchChar) + "options> ...] [<files> ...]";
}

std::vector<std::string> UsageOptionLines() {
  return {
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
  };
}

std::vector<std::string> UsageLines() {
  // A string, because adding a plain char to a literal would offset the pointer instead of joining
  // text.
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

namespace {

// Borrowed, not owned: the configuration must outlive FinishRun, which reads and closes it through
// this pointer.
LoadedConfiguration* closedAtEnd = nullptr;

// The codes whose line tells that the run failed: told as failures are,
// on standard error under -Q+.
bool FailureCode(int code) {
  switch (code) {
    case kTerminateInvalidOptions:
    case kTerminateNoArchives:
    case kTerminateTypesCorrupt:
    case kTerminateSourceCorrupt:
    case kTerminateNoUnarchivers:
    case kTerminateIdentifiersCorrupt:
    case kTerminateStringsCorrupt:
    case kTerminateAborted: return true;
    default: return false;
  }
}

// Serves a caller's own message too: the code, not the wording, picks the route.
void WriteEndLine(int code, std::string_view line) {
  if (FailureCode(code)) WriteFailureLine(line);
  else WriteTextLine(line);
}

// Steps 1 to 4: put back what the run changed and remove what it made.
void CleanUp(Run& run) {
  RemoveBreakHooks();
  // A run can end before its answer files exist; an empty AnswerBase then skips the deletion.
  if (!AnswerBase.empty()) DeleteAnswerFiles();
  DeleteFoundFileList(run.FoundFiles);
  if (closedAtEnd != nullptr) CloseConfiguration(*closedAtEnd);
  // The swap file, among others, before the run's directory goes.
  RunEndOfProgramChain();
  // The copy lies in the run's directory, so it has to go before RemoveTempDir, which keeps a
  // directory that still holds something.
  RemoveStandardInputCopy();
  // Once nothing of the run is left in it; anything else keeps it.
  RemoveTempDir();
}

}  // namespace

void ClosesAtRunEnd(LoadedConfiguration& configuration) { closedAtEnd = &configuration; }

// A null message asks for the code's own text, an empty one for silence, and any other is written
// as given. With code 2 and the text "bad word", for instance, CleanUp runs, then WriteFailureLine
// gets "bad word" and texts is not consulted.
void FinishRun(Run& run, int code, const std::string_view* message, const EndTexts& texts) {
  // Code 9 reports the counts of the configuration that the clean-up closes.
  long typeCount = closedAtEnd ? closedAtEnd->FileTypeCount : 0;
  // Both counts are 0 when the run ends before a configuration was registered.
  long identifierCount = closedAtEnd ? closedAtEnd->IdentifierCount : 0;
  CleanUp(run);
  if (message != nullptr) {
    if (!message->empty()) WriteEndLine(code, *message);
  } else if (code == kTerminateUsage) {
    for (const std::string& line : texts.Usage()) WriteTextLine(line);
  } else {
    Text text = texts.Message(code, run.ConfigurationFileNames, typeCount, identifierCount);
    if (!text.Empty()) WriteEndLine(code, text.View());
  }
  FlushConsole();
  // Held lines that found their reader gone (or a signal that came after
  // the last look) end the run by the signal, the clean-up done.
  if (int signalNumber = TerminationSignal(); signalNumber != 0) EndBySignal(signalNumber);
}

}  // namespace tav
