#include "editions/tavfast/fast_run_flow.h"

#include <cstdlib>

#include "editions/tavfast/fast_texts.h"
#include "driver/archive_search.h"
#include "driver/run_end.h"
#include "driver/run_status.h"
#include "driver/run_steps.h"
#include "process/program_runner.h"
#include "run/edition_hooks.h"
#include "run/run.h"
#include "run/termination.h"
#include "store/compiled_configuration.h"

namespace tav {
namespace {

// Terminate's end in tavfast: cleans up after the run, writes tavfast's
// message for the code and leaves the program.
[[noreturn]] void EndFastRun(Run& run, int code, const std::string_view* message) {
  FinishRun(run, code, message, EndTexts{FastUsageLines, FastTerminationMessage});
  std::exit(StatusExitCode(code, run));
}

}  // namespace

void RunFastProgram(const std::vector<std::string>& arguments, BuiltInInterpreter interpreter) {
  InstallEditionHooks({.End = EndFastRun, .Interpreter = interpreter});
  Run run;
  LoadedConfiguration configuration;
  StartServices(run, configuration, arguments);
  WriteLines(FastBannerLines());
  ReportRefusedTempDirs();
  DeleteResultVariable();
  InstallBreakHooks();
  ParseCommandLine(run, kFastOptionRules);

  if (run.LongOptions.FormatsFlag) {
    LoadConfiguration(configuration, run.ConfigurationFileNames, run.ProgramBasePath);
    if (!ConfigurationLoaded(configuration)) Terminate(kTerminateSourceCorrupt);
    ListFormatsAndEnd(run, configuration);
  }

  // No configuration is shown or compiled here: an unknown letter (C, F, H
  // and M among them) ends the run before the search, and a compiled file
  // that does not load ends it after the search.
  SearchAndLoadConfiguration(run, configuration);
  if (!ConfigurationLoaded(configuration)) Terminate(kTerminateSourceCorrupt);

  ProcessFoundFiles(run, configuration);
}

}  // namespace tav
