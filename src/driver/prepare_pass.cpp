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
    outcome.Level = result == kActionDone || result == kActionUnpackedNothing ? LastScriptLevel : -1;
    // Where the files are is said also when quiet, and before a run that
    // was asked to end goes: nothing else tells.
    if (place.Kept) WriteTextLine(KeptLine(place));
    EndRunIfSignalled();
    ++matched;
    if (result == kActionDone || result == kActionUnpackedNothing) {
      ++prepared;
      // A script that ended with a level above 0 is told, so that a person
      // and a script reading the output can tell a failed run; so is one
      // that ended with 0 having put no file in place.
      if (LastScriptLevel > 0 || result == kActionUnpackedNothing) {
        ++failedRuns;
        if (!quiet && result == kActionUnpackedNothing)
          WriteTextLine(FailurePrefix + (LastScriptProgram + " unpacked nothing."));
        else if (!quiet)
          WriteTextLine(FailurePrefix + (LastScriptProgram + " ended with error level " +
                                          LongToText(LastScriptLevel, 0) + "."));
      }
    } else if (!quiet) {
      if (result == kActionNotSupported) {
        WriteTextLine(FailurePrefix + (word + Text(" option not supported !")));
      } else if (result == kFreshUnavailable) {
        WriteTextLine(std::string(FailurePrefix) + "cannot make a directory in " + place.Target);
      } else if (result == kActionPathTooLong) {
        WriteTextLine(FailurePrefix + (word + Text(" refused: a path would pass the system's limits !")));
      } else if (result == kActionLineBreak) {
        WriteTextLine(FailurePrefix + (word + Text(" refused: a line of its script would hold a line break !")));
      } else if (result == kActionOutputUnavailable) {
        WriteTextLine(FailurePrefix + ("output path " + Options.OutputPath + " cannot be made !"));
      } else {
        WriteTextLine(std::string(FailurePrefix) + "program " + ProgramLookupResult + " not found !");
        // The table installed with the program, never one of the current
        // directory: what it says is shown as a command to type.
        Text package = PackageForProgram(InstalledConfigurationDirectory(ConfigurationFileNames, ProgramBasePath),
                                         Text(ProgramLookupResult));
        if (!package.Empty()) WriteTextLine("    install it with: apt-get install " + package);
      }
      WriteTextLine();
    }
    if (!place.Result.empty() && !quiet) WriteTextLine("unpacked into   : " + ConsoleText(place.Result));
    if (JsonOutputOn()) {
      // The program the script ran, where the search finds it, whatever
      // else the script looked up after it.
      // A chain's program other than the first, when its files were the
      // ones placed.
      if ((result == kActionDone || result == kActionUnpackedNothing) && !LastScriptProgram.Empty())
        FindProgram(LastScriptProgram);
      if (result == kActionDone && LastScriptPlacement.Noted && !LastScriptPlacement.ByFirst)
        ProgramLookupResult = LastScriptPlacement.Program;
      WriteJsonLine(FileJson(type, &outcome));
    }
  }
  if (quiet) return;
  WriteTextLine((prepared > 0 ? SuccessPrefix : FailurePrefix) +
                ("matched " + LongToText(matched, 0) + " files, prepared " + LongToText(prepared, 0) + " file " +
                 word + "s"));
  if (failedRuns > 0)
    WriteTextLine(FailurePrefix + (LongToText(failedRuns, 0) + " of " + LongToText(prepared, 0) +
                                    " unarchiver runs reported errors."));
}

}  // namespace tav
