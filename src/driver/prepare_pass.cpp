#include "batch/run_batch_action.h"
#include "driver/archive_action.h"
#include "driver/archive_search.h"
#include "driver/console_text.h"
#include "driver/file_passes.h"
#include "driver/fresh_extraction.h"
#include "driver/json_report.h"
#include "driver/kept_names.h"
#include "driver/nested_extraction.h"
#include "driver/progress_line.h"
#include "driver/run_status.h"
#include "driver/standard_input_archive.h"
#include "identify/identification.h"
#include "platform/child_watch.h"
#include "platform/console.h"
#include "platform/directory_search.h"
#include "platform/file_io.h"
#include "platform/host.h"
#include "platform/standard_streams.h"
#include "platform/termination_signals.h"
#include "process/program_packages.h"
#include "process/program_runner.h"
#include "run/termination.h"
#include "store/compiled_configuration.h"
#include "text/string_utils.h"

namespace tav {

namespace {

// Where a run that ends while its script runs left the files, and the run.
const FreshExtraction* RunningFresh = nullptr;
Run* RunningFreshRun = nullptr;
EndOfProgramHook HookBeforeFresh = nullptr;

// A failure is told also when quiet: -Q hides summaries and the
// unarchiver's talk, never that something went wrong. Under -Q+, which
// keeps standard output for what was asked, it goes to standard error.
void TellFailure(Run& run, std::string_view line) {
  run.RunFailureLines.emplace_back(line);
  WriteFailureLine(line);
}
void TellFailure(Run& run, const Text& line) { TellFailure(run, line.View()); }
void TellFailure(Run& run, const std::string& line) { TellFailure(run, std::string_view(line)); }

// A run whose own lines go to standard error (a view) writes nothing to
// standard output itself: a reader that went away is looked for there, so
// that nothing more is started for nobody to read.
void EndIfViewReaderGone() {
  if (ConsoleOnStandardError() && StandardOutputReaderGone()) NoteClosedOutput();
  EndRunIfSignalled();
}

void TellWhereFilesAre() {
  EndOfProgram = HookBeforeFresh;
  if (RunningFresh != nullptr) TellFailure(*RunningFreshRun, KeptLine(*RunningFresh));
  RunningFresh = nullptr;
}

// What watches a script while it runs: the guard of a nested extraction,
// the progress line.
struct RunWatchers {
  NestedRun* Guard = nullptr;
  ProgressLine* Progress = nullptr;
};

bool LookAtRun(void* context, HostHandle child) {
  RunWatchers& w = *static_cast<RunWatchers*>(context);
  if (w.Progress != nullptr) LookAtProgress(*w.Progress, static_cast<int>(child));
  return w.Guard != nullptr && GuardLook(*w.Guard);
}

void ShowUnarchiverOutput(void* context, std::string_view bytes) {
  ShowAboveProgress(*static_cast<RunWatchers*>(context)->Progress, bytes);
}

// The action's script, watched while it runs.
std::int16_t RunScript(const Run& run, const RunOptions& options, const LoadedConfiguration& configuration, ArchiveAction& act,
                       const Identification& file) {
  RunWatchers watchers;
  watchers.Guard = act.Guard;
  ProgressLine progress;
  if (ProgressWanted(act.Action, run.LongOptions.NoProgressFlag) &&
      BeginProgress(progress, file.CurrentFilePath, file.CurrentFileSize,
                    ConsoleText(FileNamePart(ShownArchivePath(file.CurrentFilePath)))))
    watchers.Progress = &progress;
  ChildWatch watch;
  watch.Look = LookAtRun;
  watch.Context = &watchers;
  if (watchers.Progress != nullptr) {
    watch.Relay = ShowUnarchiverOutput;
    watch.IntervalMilliseconds = 200;
  }
  if (watchers.Guard != nullptr || watchers.Progress != nullptr) SetChildWatch(&watch);
  std::int16_t result = RunBatchAction(act.Action, file, options, configuration);
  SetChildWatch(nullptr);
  if (watchers.Progress != nullptr) EndProgress(progress);
  return result;
}

// The action's script run into a private directory, whose files are then
// moved into the target; the guard of a nested run watches it meanwhile.
std::int16_t RunFreshAction(Run& run, const LoadedConfiguration& configuration, ArchiveAction& act, const Identification& file) {
  FreshExtraction& fresh = act.Place;
  if (!BeginFreshExtraction(act.Target, fresh)) return kFreshUnavailable;
  // The unarchiver's output directory is a text of 255 characters; a
  // longer one would be another directory.
  if (fresh.Private.size() > static_cast<std::size_t>(Text::kMaximum)) {
    RemoveHostDirectory(fresh.Private);
    fresh.Private.clear();
    return kActionPathTooLong;
  }
  RunOptions options = run.Options;
  options.OutputPath = fresh.Private;
  RunningFresh = &fresh;
  RunningFreshRun = &run;
  HookBeforeFresh = EndOfProgram;
  EndOfProgram = TellWhereFilesAre;
  if (act.Guard != nullptr) StartGuarding(*act.Guard, fresh);
  std::int16_t result = RunScript(run, options, configuration, act, file);
  EndOfProgram = HookBeforeFresh;
  RunningFresh = nullptr;
  bool stopped = act.Guard != nullptr && GuardStoppedRun(*act.Guard);
  bool failed = result != kActionDone || LastScriptLevel != 0 || BreakPressed() || stopped;
  FinishFreshExtraction(fresh, FileNamePart(file.CurrentFilePath), failed);
  return result;
}

}  // namespace

void ActOnArchive(Run& run, const LoadedConfiguration& configuration, Identification& file, ArchiveAction& act,
                  PassCounts& counts) {
  const bool quiet = run.Options.QuietFlag != 0;
  const char* word = ActionWords[act.Action < 7 ? act.Action : 0];
  ActionOutcome& outcome = act.Outcome;
  outcome.Action = act.Action;
  if (act.Fresh) outcome.Fresh = &act.Place;
  if (run.LongOptions.NestedFlag) outcome.Inside = &act.Inside;
  // Nothing more is started once the run was asked to end; the lines so
  // far go out first, so that a reader that went away is known.
  FlushConsole();
  EndIfViewReaderGone();
  // What the script looks up is the program it runs; a template that
  // names none leaves no earlier file's program behind.
  ProgramLookupResult.clear();
  NameStandardInputCopyForType(file, configuration);
  // An extraction that keeps what is there hears from tavplace what it kept.
  const bool keeps = act.Action == kActionExtract || act.Action == kActionExtractPaths;
  if (keeps) BeginKeptNames();
  std::int16_t result =
      act.Fresh ? RunFreshAction(run, configuration, act, file) : RunScript(run, run.Options, configuration, act, file);
  if (keeps) {
    act.Kept = EndKeptNames();
    outcome.Kept = &act.Kept;
  }
  // A view cut short by its reader ends here, before its level is told.
  EndIfViewReaderGone();
  outcome.Result = result;
  outcome.Level = result == kActionDone || result == kActionUnpackedNothing ? LastScriptLevel : -1;
  // Where the files are is said also when quiet, and before a run that
  // was asked to end goes: nothing else tells.
  if (act.Place.Kept) TellFailure(run, KeptLine(act.Place));
  if (act.Guard != nullptr && GuardStoppedRun(*act.Guard)) {
    TellFailure(run, GuardLine(*act.Guard));
    if (result == kActionDone) outcome.Result = kNestedStopped;
  }
  EndRunIfSignalled();
  ++counts.Matched;
  if (result != kActionDone || LastScriptLevel != 0 || outcome.Result != result) ++run.FailedFileCount;
  if (result == kActionDone || result == kActionUnpackedNothing) {
    ++counts.Prepared;
    // A script that ended with a level above 0 is told, so that a person
    // and a script reading the output can tell a failed run; so is one
    // that ended with 0 having put no file in place.
    if (LastScriptLevel > 0 || result == kActionUnpackedNothing) {
      ++counts.FailedRuns;
      if (result == kActionUnpackedNothing)
        TellFailure(run, FailurePrefix + (LastScriptProgram + " unpacked nothing."));
      else
        TellFailure(run, FailurePrefix + (LastScriptProgram + " ended with error level " +
                                     LongToText(LastScriptLevel, 0) + "."));
    }
  } else if (result == kActionNotSupported) {
    // The type has no such command: no failure of a program, and quiet as
    // the summary is.
    if (!quiet) WriteTextLine(FailurePrefix + (word + Text(" option not supported !")));
  } else if (result == kFreshUnavailable) {
    TellFailure(run, std::string(FailurePrefix) + "cannot make a directory in " + act.Place.Target);
  } else if (result == kActionPathTooLong) {
    TellFailure(run, FailurePrefix + (word + Text(" refused: a path would pass the system's limits !")));
  } else if (result == kActionTempUnwritable) {
    TellFailure(run, TempUnwritableLine(TempWriteFailure));
  } else if (result == kActionNoInterpreter) {
    TellFailure(run, std::string(FailurePrefix) + "command interpreter " + ConsoleText(CommandInterpreter) + " not found !");
  } else if (result == kActionLineBreak) {
    TellFailure(run, FailurePrefix + (word + Text(" refused: a line of its script would hold a line break !")));
  } else if (result == kActionLineTooLong) {
    TellFailure(run, std::string(FailurePrefix) + word + " refused: a line of its script would be longer than " +
                             std::to_string(kLongestScriptLine) + " characters !");
  } else if (result == kActionTextUnsafe) {
    TellFailure(run, FailurePrefix + (word + Text(" refused: a name outside ASCII holds \"%\" or a quote !")));
  } else if (result == kActionOutputUnavailable) {
    TellFailure(run, std::string(FailurePrefix) + "output path " + run.Options.OutputPath + " cannot be made !");
  } else {
    TellFailure(run, std::string(FailurePrefix) + "program " + ProgramLookupResult + " not found !");
    // The table installed with the program, never one of the current
    // directory: what it says is shown as a command to type.
    Text package = PackageForProgram(InstalledConfigurationDirectory(run.ConfigurationFileNames, run.ProgramBasePath),
                                     Text(ProgramLookupResult));
    if (!package.Empty()) TellFailure(run, "    " + MissingProgramAdvice(package));
  }
  if (result != kActionDone && result != kActionUnpackedNothing && !quiet) WriteTextLine();
  if (!act.Kept.empty() && !quiet)
    WriteTextLine("kept " + std::to_string(act.Kept.size()) + " files that were already there (" +
                  std::string(1, kSwitchChar) + "r replaces them)");
  if (!act.Place.Result.empty() && !quiet) WriteTextLine("unpacked into   : " + ConsoleText(act.Place.Result));
  if (JsonOutputOn()) {
    // The program the script ran, where the search finds it, whatever
    // else the script looked up after it.
    if ((result == kActionDone || result == kActionUnpackedNothing) && !LastScriptProgram.Empty())
      LookUpScriptProgram(LastScriptProgram);
    // The program of a chain whose files were placed: the first one may be
    // written out by name instead of as the type's program.
    if (result == kActionDone && LastScriptPlacement.Noted && !LastScriptPlacement.Program.empty())
      ProgramLookupResult = LastScriptPlacement.Program;
    WriteJsonLine(FileJson(file, &outcome));
  }
}

Text PreparePass(Run& run, const LoadedConfiguration& configuration) {
  const std::uint8_t action = run.Options.ActionCode;
  PassCounts counts;
  const bool quiet = run.Options.QuietFlag != 0;
  const char* word = ActionWords[action < 7 ? action : 0];
  const bool extracts = action <= kActionReplacePaths;
  // Nested extraction works on what each archive gave, which only a
  // directory of its own tells apart from what the target held.
  const bool nested = run.LongOptions.NestedFlag && extracts;
  const bool fresh = (run.LongOptions.FreshFlag || nested) && extracts;
  Text lastType = Identification().TypeName;
  for (std::int32_t n = 1; n <= run.FoundFiles.FoundFileCount; ++n) {
    Identification file = IdentifyFile(configuration, run.FoundFiles, n, run.Options.FastFlag != 0);
    lastType = file.TypeName;
    if (!quiet) ReportFile(file, run.Options);
    ArchiveAction act;
    act.Action = action;
    act.Fresh = fresh;
    act.Target = Text(run.Options.OutputPath);
    if (file.FileTypeNumber <= 0) {
      act.Outcome.Action = action;
      if (fresh) act.Outcome.Fresh = &act.Place;
      if (run.LongOptions.NestedFlag) act.Outcome.Inside = &act.Inside;
      if (JsonOutputOn()) WriteJsonLine(FileJson(file, &act.Outcome));
      continue;
    }
    NestedRun guard;
    const std::string outer(ShownArchivePath(file.CurrentFilePath));
    if (nested) {
      StartNestedRun(guard, file.CurrentFileSize);
      act.Guard = &guard;
    }
    ActOnArchive(run, configuration, file, act, counts);
    if (nested) ExtractInnerArchives(run, configuration, act, outer, 1, counts);
  }
  std::string failedSummary;
  if (counts.FailedRuns > 0) {
    failedSummary = (FailurePrefix + (LongToText(counts.FailedRuns, 0) + " of " + LongToText(counts.Prepared, 0) +
                                      " unarchiver runs reported errors."))
                        .Str();
    run.RunFailureLines.push_back(failedSummary);  // for the windowed edition's box, also when quiet
  }
  if (quiet) return lastType;
  WriteTextLine((counts.Prepared > 0 ? SuccessPrefix : FailurePrefix) +
                ("matched " + LongToText(counts.Matched, 0) + " files, prepared " +
                 LongToText(counts.Prepared, 0) + " file " + word + "s"));
  if (!failedSummary.empty()) WriteTextLine(failedSummary);
  return lastType;
}

}  // namespace tav
