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
#include "run/run_options.h"
#include "run/termination.h"
#include "store/byte_scrambler.h"
#include "store/compiled_configuration.h"
#include "store/record_file.h"
#include "driver/console_text.h"

namespace tav {

void StartServices(const std::vector<std::string>& arguments) {
  // SIGTERM, SIGHUP and a closed output are noted from the first moment,
  // so that the run's private directory is always removed.
  InstallTerminationSignals();
  // The lines are held and written in pieces: before a child runs, before
  // a question and at the end.
  HoldConsoleOutput();
  InitRecordFiles();
  StartupResult startup = CaptureStartup(arguments);
  // Before anything is written: standard output carries the JSON lines alone.
  if (LongOptions.JsonFlag) StartJsonOutput();
  StartProgramRunner();
  if (startup == StartupResult::CommandLineTooLong) {
    // This run ends before RAVARO is deleted in the usual order, so it
    // deletes it here.
    DeleteResultVariable();
    TerminateWithMessage(kTerminateInvalidOptions,
                         std::string(FailurePrefix) + "command line too long: quote wildcards, TAV expands them.");
  }
  ResetKey();
}

void ListFormatsAndEnd() {
  if (JsonOutputOn()) {
    for (const FormatEntry& e : CollectFormats()) WriteJsonLine(FormatJson(e));
  } else {
    ListFormats();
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
    WriteTextLine(std::string(FailurePrefix) + "temporary directory refused: " +
                  (dir.LineBreak ? "its path holds a line break: " : "a path in it would pass the system's limits: ") +
                  ConsoleText(dir.Path));
}

void TerminateForUnknownOption() {
  WriteTextLine(TerminationMessage(kTerminateInvalidOptions));
  TerminateWithMessage(kTerminateInvalidOptions, "    unknown option: " + Options.UnknownOption.Str());
}

void SearchAndLoadConfiguration() {
  if (Options.UnknownOptionFlag) TerminateForUnknownOption();
  if (LongOptions.StandardInputFlag) CopyStandardInput();
  SearchArchives();
  if (FoundFileCount == 0) Terminate(kTerminateNoArchives);
  LoadConfiguration(ConfigurationFileNames, ProgramBasePath);
}

void TerminateAfterConfiguring() {
  if (StringsHandle <= 0) Terminate(kTerminateStringsCorrupt);
  if (IdentifiersHandle <= 0) Terminate(kTerminateIdentifiersCorrupt);
  if (TypesHandle <= 0) Terminate(kTerminateTypesCorrupt);
  Terminate(kTerminateConfigured);
}

void RunFilePasses() {
  if (Options.IdentifyOnlyFlag) {
    IdentifyPass();
  } else {
    CreateStandardAnswerFiles();
    PreparePass(Options.ActionCode);
    DeleteAnswerFiles();
  }
}

void ProcessFoundFiles() {
  RunFilePasses();

  // The exit code tells only how many files were found; one file leaves
  // its type in RAVARO (an unidentified one deletes it again).
  if (FoundFileCount == 1) {
    SetMasterVariable(RunMasterEnvironment, "RAVARO", ResultTypeValue(TypeName));
    Terminate(kTerminateOneArchive);
  }
  Terminate(kTerminateNormal);
}

}  // namespace tav
