#include "driver/run_steps.h"

#include "batch/answer_files.h"
#include "driver/archive_search.h"
#include "driver/command_line.h"
#include "driver/file_passes.h"
#include "driver/format_table.h"
#include "driver/json_report.h"
#include "driver/result_type_value.h"
#include "driver/run_end.h"
#include "driver/standard_input_archive.h"
#include "identify/identification.h"
#include "platform/console.h"
#include "platform/termination_signals.h"
#include "process/master_environment.h"
#include "process/program_runner.h"
#include "run/termination.h"
#include "store/byte_scrambler.h"
#include "store/compiled_configuration.h"
#include "store/record_file.h"
#include "driver/console_text.h"

namespace tav {

void StartServices(Run& run, LoadedConfiguration& configuration, const std::vector<std::string>& arguments) {
  EndsRun(run);
  ClosesAtRunEnd(configuration);
  // SIGTERM, SIGHUP and a closed output are noted from the first moment,
  // so that the run's private directory is always removed.
  InstallTerminationSignals();
  // The lines are held and written in pieces: before a child runs, before
  // a question and at the end.
  HoldConsoleOutput();
  InitRecordFiles();
  StartupResult startup = CaptureStartup(run, arguments);
  // Before anything is written: standard output carries the JSON lines
  // alone, or a viewed file's bytes alone.
  if (run.LongOptions.JsonFlag) StartJsonOutput();
  else if (ViewsFiles(run.CommandTail)) SendConsoleToStandardError();
  SendFailuresToStandardError(QuieterRun(run.CommandTail));
  StartProgramRunner();
  if (startup == StartupResult::WordTooLong) {
    // This run ends before RAVARO is deleted in the usual order, so it
    // deletes it here.
    DeleteResultVariable();
    TerminateWithMessage(kTerminateInvalidOptions,
                         std::string(FailurePrefix) + "a word of the command line is longer than 255 characters.");
  }
  ResetKey();
}

bool ViewsFiles(std::string_view commandText) {
  RunOptions options;
  ConfigurationFileNameSet names;
  ParseCommandText(commandText, options, names);
  return options.IdentifyOnlyFlag == 0 && options.ActionCode == kActionView;
}

bool QuieterRun(std::string_view commandText) {
  RunOptions options;
  ConfigurationFileNameSet names;
  ParseCommandText(commandText, options, names);
  return options.QuieterFlag != 0;
}

void ListFormatsAndEnd(const Run& run, const LoadedConfiguration& configuration) {
  if (JsonOutputOn()) {
    for (const FormatEntry& e : CollectFormats(run, configuration)) WriteJsonLine(FormatJson(e));
  } else {
    ListFormats(run, configuration);
  }
  Terminate(kTerminateNormal);
}

void DeleteResultVariable() {
  LocateMasterEnvironment(RunMasterEnvironment);
  SetMasterVariable(RunMasterEnvironment, "RAVARO", "");
}

void WriteLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) WriteTextLine(line);
}

void ReportRefusedTempDirs() {
  for (const RefusedTempDir& dir : RefusedTempDirs())
    WriteFailureLine(std::string(FailurePrefix) + "temporary directory refused: " +
                     (dir.LineBreak ? "its path holds a line break: " : "a path in it would pass the system's limits: ") +
                     ConsoleText(dir.Path));
}

void TerminateForUnknownOption(const RunOptions& options) {
  WriteFailureLine(TerminationMessage(kTerminateInvalidOptions, ConfigurationFileNameSet()).View());
  TerminateWithMessage(kTerminateInvalidOptions, "    unknown option: " + options.UnknownOption);
}

void TerminateForNoArchives(const std::vector<std::string>& unmatchedArchiveWords) {
  if (unmatchedArchiveWords.empty()) Terminate(kTerminateNoArchives);
  // An edition whose messages stand alone (in a box, without prefix) keeps
  // its message last; the words are told in its window before it.
  if (FailurePrefix.empty()) {
    for (const std::string& word : unmatchedArchiveWords) WriteFailureLine("    not found: " + word);
    Terminate(kTerminateNoArchives);
  }
  WriteFailureLine(TerminationMessage(kTerminateNoArchives, ConfigurationFileNameSet()).View());
  const std::size_t last = unmatchedArchiveWords.size() - 1;
  for (std::size_t i = 0; i < last; ++i) WriteFailureLine("    not found: " + unmatchedArchiveWords[i]);
  TerminateWithMessage(kTerminateNoArchives, "    not found: " + unmatchedArchiveWords[last]);
}

void SearchAndLoadConfiguration(Run& run, LoadedConfiguration& configuration) {
  if (run.Options.UnknownOptionFlag) TerminateForUnknownOption(run.Options);
  if (run.LongOptions.StandardInputFlag) CopyStandardInput(run);
  SearchArchives(run);
  if (run.FoundFiles.FoundFileCount == 0) TerminateForNoArchives(run.UnmatchedArchiveWords);
  LoadConfiguration(configuration, run.ConfigurationFileNames, run.ProgramBasePath);
}

void TerminateAfterConfiguring(const LoadedConfiguration& configuration) {
  if (configuration.StringsHandle <= 0) Terminate(kTerminateStringsCorrupt);
  if (configuration.IdentifiersHandle <= 0) Terminate(kTerminateIdentifiersCorrupt);
  if (configuration.TypesHandle <= 0) Terminate(kTerminateTypesCorrupt);
  Terminate(kTerminateConfigured);
}

Text RunFilePasses(Run& run, const LoadedConfiguration& configuration) {
  if (run.Options.IdentifyOnlyFlag) return IdentifyPass(run, configuration);
  CreateStandardAnswerFiles();
  Text lastType = PreparePass(run, configuration);
  // A script that the user broke ("Terminate batch job" answered Y) ends
  // the run also when no archive is left to poll the flag before.
  if (BreakPressed()) Terminate(kTerminateAborted);
  DeleteAnswerFiles();
  return lastType;
}

void ProcessFoundFiles(Run& run, const LoadedConfiguration& configuration) {
  Text typeName = RunFilePasses(run, configuration);

  // The exit code tells only how many files were found; one file leaves
  // its type in RAVARO (an unidentified one deletes it again).
  if (run.FoundFiles.FoundFileCount == 1) {
    SetMasterVariable(RunMasterEnvironment, "RAVARO", ResultTypeValue(typeName));
    Terminate(kTerminateOneArchive);
  }
  Terminate(kTerminateNormal);
}

}  // namespace tav
