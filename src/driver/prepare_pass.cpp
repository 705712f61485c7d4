#include "batch/run_batch_action.h"
#include "driver/archive_search.h"
#include "driver/file_passes.h"
#include "driver/fresh_extraction.h"
#include "driver/json_report.h"
#include "platform/directory_search.h"
#include "run/run_options.h"
#include "run/termination.h"
#include "identify/identification.h"
#include "platform/directory_search.h"
#include "platform/console.h"
#include "process/program_packages.h"
#include "process/program_runner.h"
#include "store/compiled_configuration.h"
#include "driver/console_text.h"
#include "text/string_utils.h"

namespace tav {

std::vector<std::string> RunFailureLines;
namespace {

// Where a run that ends while its script runs left the files.
const FreshExtraction* RunningFresh = nullptr;
EndOfProgramHook HookBeforeFresh = nullptr;

void TellWhereFilesAre() {
  EndOfProgram = HookBeforeFresh;
  if (RunningFresh != nullptr) WriteTextLine(KeptLine(*RunningFresh));
  RunningFresh = nullptr;
}

// The action's script run into a private directory, whose files are then
// moved into the target.
std::int16_t RunFreshAction(std::uint8_t action, FreshExtraction& fresh) {
  if (!BeginFreshExtraction(Options.OutputPath, fresh)) return kFreshUnavailable;
  CountedString<255> outputPath = Options.OutputPath;
  Options.OutputPath = Text(fresh.Private);
  RunningFresh = &fresh;
  HookBeforeFresh = EndOfProgram;
  EndOfProgram = TellWhereFilesAre;
  std::int16_t result = RunBatchAction(action);
  EndOfProgram = HookBeforeFresh;
  RunningFresh = nullptr;
  Options.OutputPath = outputPath;
  bool failed = result != kActionDone || LastScriptLevel != 0 || BreakPressed();
  FinishFreshExtraction(fresh, FileNamePart(CurrentFilePath), failed);
  return result;
}

}  // namespace

void PreparePass(std::uint8_t action) {
  std::int32_t matched = 0;
  std::int32_t prepared = 0;
  std::int32_t failedRuns = 0;
  const bool quiet = Options.QuietFlag != 0;
  const char* word = ActionWords[action < 7 ? action : 0];
  const bool fresh = LongOptions.FreshFlag && action <= kActionReplacePaths;
  for (std::int16_t n = 1; n <= FoundFileCount; ++n) {
    std::int16_t type = IdentifyFile(n);
    if (!quiet) ReportFile();
    ActionOutcome outcome;
    outcome.Action = action;
    FreshExtraction place;
    if (fresh) outcome.Fresh = &place;
    if (type <= 0) {
      if (JsonOutputOn()) WriteJsonLine(FileJson(type, &outcome));
      continue;
    }
    // Nothing more is started once the run was asked to end; the lines so
    // far go out first, so that a reader that went away is known.
    FlushConsole();
    EndRunIfSignalled();
    // What the script looks up is the program it runs; a template that
    // names none leaves no earlier file's program behind.
    ProgramLookupResult.clear();
    std::int16_t result = fresh ? RunFreshAction(action, place) : RunBatchAction(action);
    outcome.Result = result;
    outcome.Level = result == kActionDone ? LastScriptLevel : -1;
    // Where the files are is said also when quiet, and before a run that
    // was asked to end goes: nothing else tells.
    if (place.Kept) {
      RunFailureLines.push_back(KeptLine(place));
      WriteTextLine(RunFailureLines.back());
    }
    EndRunIfSignalled();
    ++matched;
    if (result == kActionDone) {
      ++prepared;
      // A script that ended with a level above 0 is told, so that a person
      // and a script reading the output can tell a failed run.
      if (LastScriptLevel > 0) {
        ++failedRuns;
        RunFailureLines.push_back((FailurePrefix + (LastScriptProgram + " ended with error level " +
                                                    LongToText(LastScriptLevel, 0) + "."))
                                      .Str());
        if (!quiet) WriteTextLine(RunFailureLines.back());
      }
    } else {
      std::vector<std::string> lines;
      if (result == kActionNotSupported) {
        lines.push_back((FailurePrefix + (word + Text(" option not supported !"))).Str());
      } else if (result == kFreshUnavailable) {
        lines.push_back(std::string(FailurePrefix) + "cannot make a directory in " + place.Target);
      } else if (result == kActionPathTooLong) {
        lines.push_back((FailurePrefix + (word + Text(" refused: a path would pass the system's limits !"))).Str());
      } else if (result == kActionLineBreak) {
        lines.push_back(
            (FailurePrefix + (word + Text(" refused: a line of its script would hold a line break !"))).Str());
      } else if (result == kActionTextUnsafe) {
        lines.push_back(
            (FailurePrefix + (word + Text(" refused: a name outside ASCII holds \"%\" or a quote !"))).Str());
      } else if (result == kActionOutputUnavailable) {
        lines.push_back((FailurePrefix + ("output path " + Options.OutputPath + " cannot be made !")).Str());
      } else {
        lines.push_back(std::string(FailurePrefix) + "program " + ProgramLookupResult + " not found !");
        // The table installed with the program, never one of the current
        // directory: what it says is shown as a command to type.
        Text package = PackageForProgram(InstalledConfigurationDirectory(ConfigurationFileNames, ProgramBasePath),
                                         Text(ProgramLookupResult));
        if (!package.Empty()) lines.push_back("    " + MissingProgramAdvice(package));
      }
      RunFailureLines.insert(RunFailureLines.end(), lines.begin(), lines.end());
      if (!quiet) {
        for (const std::string& line : lines) WriteTextLine(line);
        WriteTextLine();
      }
    }
    if (!place.Result.empty() && !quiet) WriteTextLine("unpacked into   : " + ConsoleText(place.Result));
    if (JsonOutputOn()) {
      // The program the script ran, where the search finds it, whatever
      // else the script looked up after it.
      if (result == kActionDone && !LastScriptProgram.Empty()) FindProgram(LastScriptProgram);
      WriteJsonLine(FileJson(type, &outcome));
    }
  }
  std::string failedSummary;
  if (failedRuns > 0) {
    failedSummary = (FailurePrefix + (LongToText(failedRuns, 0) + " of " + LongToText(prepared, 0) +
                                      " unarchiver runs reported errors."))
                        .Str();
    RunFailureLines.push_back(failedSummary);
  }
  if (quiet) return;
  WriteTextLine((prepared > 0 ? SuccessPrefix : FailurePrefix) +
                ("matched " + LongToText(matched, 0) + " files, prepared " + LongToText(prepared, 0) + " file " +
                 word + "s"));
  if (!failedSummary.empty()) WriteTextLine(failedSummary);
}

}  // namespace tav
