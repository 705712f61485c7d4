#include "editions/tav/run_flow.h"

#include "compiler/configuration_compiler.h"
#include "editions/tav/configuration_steps.h"
#include "editions/tav/tav_run_end.h"
#include "driver/archive_search.h"
#include "driver/command_line.h"
#include "driver/run_steps.h"
#include "identify/identification.h"
#include "identify/test_variables.h"
#include "process/master_environment.h"
#include "process/program_runner.h"
#include "run/edition_hooks.h"
#include "run/run.h"
#include "store/compiled_configuration.h"

namespace tav {

void RunMainProgram(const std::vector<std::string>& arguments, BuiltInInterpreter interpreter) {
  // 1. Start-up of the services, before anything is printed.
  InstallEditionHooks({.End = EndTavRun, .DescribeMatch = ExpandDescription, .Interpreter = interpreter});
  Run run;
  LoadedConfiguration configuration;
  StartServices(run, configuration, arguments);

  // 2. Banner.
  WriteLines(BannerLines());

  // 3. RAVARO deleted in the master environment; the result is not looked at.
  DeleteResultVariable();

  // 4. Break hooks: Ctrl-C and Ctrl-\ only raise the flag from now on.
  InstallBreakHooks();

  // 5. TempDir, the run's private directory, holds every temporary file.
  ReportRefusedTempDirs();

  // 6. Options.
  ParseCommandLine(run, kTavOptionRules);

  // The table of the configured types needs no archive; a configuration
  // that does not load is compiled first, as for any run.
  if (run.LongOptions.FormatsFlag) {
    LoadConfiguration(configuration, run.ConfigurationFileNames, run.ProgramBasePath);
    if (!ConfigurationNeedsCompiling(run.Options, configuration)) ListFormatsAndEnd(run, configuration);
    CompileConfigurationStep(run, configuration);
  }

  // 7. Show the configuration and end with code 9, when it loads.
  if (run.Options.ShowConfigFlag) ShowConfigurationStep(run, configuration);

  // 8. Unless a compilation is asked for: an unknown option letter ends the
  // run, then the archive search, then the compiled configuration.
  if (run.Options.ForceCompileFlag == 0) SearchAndLoadConfiguration(run, configuration);

  // 9. A compiled file missing or invalid, or -C: compile, reload and end.
  if (ConfigurationNeedsCompiling(run.Options, configuration)) CompileConfigurationStep(run, configuration);

  // 10, 11. Process the found files and end.
  ProcessFoundFiles(run, configuration);
}

}  // namespace tav
