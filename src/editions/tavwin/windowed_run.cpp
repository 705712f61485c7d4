#include "editions/tavwin/windowed_run.h"

#include <cstdlib>
#include <string_view>

#include "batch/answer_files.h"
#include "batch/script_quoting.h"
#include "driver/archive_search.h"
#include "driver/command_line.h"
#include "driver/file_passes.h"
#include "driver/run_end.h"
#include "driver/run_steps.h"
#include "identify/identification.h"
#include "identify/test_variables.h"
#include "platform/command_arguments.h"
#include "platform/console.h"
#include "platform/console_window.h"
#include "platform/directory_search.h"
#include "process/program_runner.h"
#include "run/run.h"
#include "run/termination.h"
#include "store/compiled_configuration.h"
#include "text/string_utils.h"
#include "editions/tavwin/dos_launcher.h"

namespace tav {
namespace {

constexpr std::string_view kWindowTitle = "TAV for Windows - ver 1.70";
constexpr std::string_view kEndedTitle = "Press ALT-F4 to Close ";
constexpr int kClosedWhileWorking = 255;

constexpr std::string_view kStartText =
    "TAVWIN easy util to list & unpack files - 1.70\r\n"
    "It identifies archives and runs their unarchivers\r\n"
    "in DOS sessions. Go on?";
constexpr std::string_view kConfigureText =
    "You are going to configure TAVWIN. It\r\n"
    "must start the DOS-Version of TAV. Please\r\n"
    "standby for some minutes or ABORT now.";

bool windowOpen = false;
// The run's configuration, whose counts the box tells for code 9.
const LoadedConfiguration* windowConfiguration = nullptr;

void WriteIntoWindow(std::string_view text) { WriteConsoleWindow(text); }

[[noreturn]] void EndWindowedRun(Run& run, int code, const std::string_view* message) {
  long typeCount = windowConfiguration ? windowConfiguration->FileTypeCount : 0;
  long identifierCount = windowConfiguration ? windowConfiguration->IdentifierCount : 0;
  // Only the usage text goes into the window; every other message into the box.
  static constexpr std::string_view kNothing;
  FinishRun(run, code, code == kTerminateUsage && message == nullptr ? nullptr : &kNothing,
            EndTexts{UsageLines, TerminationMessage});
  std::string line(message != nullptr ? *message : WindowedMessage(code, run.ConfigurationFileNames, typeCount, identifierCount).View());
  // A run whose unarchivers failed does not end with thanks: the box
  // shows what failed, as the window did.
  if (message == nullptr && (code == kTerminateNormal || code == kTerminateOneArchive) && !run.RunFailureLines.empty()) {
    line.clear();
    for (const std::string& failure : run.RunFailureLines) line += (line.empty() ? "" : "\r\n") + failure;
  }
  if (windowOpen) SetConsoleWindowTitle(kEndedTitle);
  if (!line.empty()) ShowMessage("TAV-Info", line);
  if (windowOpen) CloseConsoleWindow();
  std::exit(0);
}

Text Answer(std::string_view prompt, std::size_t maximum) {
  WriteText(prompt);
  Text answer = ReadConsoleWindowLine(maximum);
  WriteTextLine();
  WriteTextLine();
  return answer;
}

// The command line's words, with the prompts for what they lack between
// the sorting and the defaults.
void ParseWindowedCommandLine(Run& run) {
  RunOptions& options = run.Options;
  SortCommandWords(run.CommandTail, options, kTavOptionRules);
  if (NeedsArchiveNames(options)) {
    options.ArchiveList = Answer("archive name(s) : ", 255).Str();
    if (TrimText(Text(options.ArchiveList), BlankSet).Empty()) Terminate(kTerminateUsage);
  }
  if (options.OptionText.empty()) options.OptionText = Answer("  TAV option(s) : ", 255).Str();
  if (options.FileMasks.empty()) options.FileMasks = Answer("  TAV file mask : ", 64).Str();
  // What is typed at the prompts is one line of the window, held to its size.
  options.OptionText = TrimText(Text(options.OptionText), BlankSet).Str();
  options.FileMasks = TrimText(Text(options.FileMasks), BlankSet).Str();
  CompleteOptions(options, run.ConfigurationFileNames, kTavOptionRules);
  RefuseLineBreaks(options);
}

// The DOS edition compiles the configuration, with the same command text,
// in a session of its own; what it left is then loaded.
[[noreturn]] void ConfigureThroughDosEdition(const Run& run, LoadedConfiguration& configuration) {
  if (!AskOkCancel("Information", kConfigureText)) Terminate(kTerminateAborted);
  CloseConfiguration(configuration);
  std::string dosEdition = std::string(DirectoryPart(run.ProgramBasePath.View())) + "TAV.EXE";
  // The command text as it was written, quotes and all: CommandTail holds
  // the blanks inside a word as protected bytes.
  std::string written = TrimText(Text(WrittenCommandLine().value_or(run.CommandTail)), BlankSet).Str();
  RunSessionCommand("ZAROROZ.PIF /C " + CommandLineQuoted(dosEdition) + " " + written);
  LoadConfiguration(configuration, run.ConfigurationFileNames, run.ProgramBasePath);
  TerminateAfterConfiguring(configuration);
}

}  // namespace

Text WindowedMessage(int code, const ConfigurationFileNameSet& names, long typeCount, long identifierCount) {
  switch (code) {
    case kTerminateNormal:
    case kTerminateOneArchive: return "Thank you for using ZIZODO";
    case kTerminateUsage: return "ZIZODO Parameters shown.";
    case kTerminateAborted: return Text();
    default: return TerminationMessage(code, names, typeCount, identifierCount);
  }
}

void RunWindowedProgram(const std::vector<std::string>& arguments) {
  InstallEditionHooks({.End = EndWindowedRun,
                       .BareMessages = true,
                       .DescribeMatch = ExpandDescription,
                       .Break = WindowBreakKeys(),
                       .Sessions = DosSessions()});
  Run run;
  LoadedConfiguration configuration;
  windowConfiguration = &configuration;
  StartServices(run, configuration, arguments);

  if (!AskOkCancel("Information", kStartText)) Terminate(kTerminateAborted);
  InstalledConsoleWriter = WriteIntoWindow;
  windowOpen = OpenConsoleWindow(kWindowTitle, kClosedWhileWorking);
  WriteTextLine();
  InstallBreakHooks();
  ParseWindowedCommandLine(run);

  if (run.Options.ShowConfigFlag) ShowConfigurationStep(run, configuration);
  if (run.Options.ForceCompileFlag == 0) {
    // The box says only what the code says.
    if (run.Options.UnknownOptionFlag) Terminate(kTerminateInvalidOptions);
    SearchAndLoadConfiguration(run, configuration);
  }
  if (!ConfigurationLoaded(configuration) || run.Options.ForceCompileFlag) ConfigureThroughDosEdition(run, configuration);

  // Whatever the number of files found: no RAVARO here.
  RunFilePasses(run, configuration);
  Terminate(kTerminateNormal);
}

}  // namespace tav
