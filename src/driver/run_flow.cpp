#include "driver/run_flow.h"

#include "batch/answer_files.h"
#include "compiler/configuration_compiler.h"
#include "driver/archive_search.h"
#include "driver/command_line.h"
#include "driver/configuration_steps.h"
#include "driver/file_passes.h"
#include "driver/result_type_value.h"
#include "run/run_options.h"
#include "driver/termination.h"
#include "identify/identification.h"
#include "process/master_environment.h"
#include "process/program_runner.h"
#include "store/byte_scrambler.h"
#include "store/compiled_configuration.h"
#include "store/record_file.h"

namespace tav {
namespace {

// No earlier run's RAVARO may be taken for this run's result.
void DeleteResultVariable() {
  LocateMasterEnvironment(RunMasterEnvironment);
  SetMasterVariable(RunMasterEnvironment, "RAVARO", "");
}

}  // namespace

void RunMainProgram(const std::vector<std::string>& arguments) {
  // 1. Start-up of the services, before anything is printed.
  InstallTavTermination();
  InitRecordFiles();
  StartupResult startup = CaptureStartup(arguments);
  StartProgramRunner();
  if (startup == StartupResult::CommandLineTooLong) {
    // This run ends before step 3, so it deletes RAVARO here.
    DeleteResultVariable();
    TerminateWithMessage(kTerminateInvalidOptions,
                         ":-( command line too long: quote wildcards, TAV expands them.");
  }
  ResetKey();
  ResetCompiler();

  // 2. Banner.
  PrintBanner();

  // 3. RAVARO deleted in the master environment; the result is not looked at.
  DeleteResultVariable();

  // 4. Break hooks: Ctrl-C and Ctrl-\ only raise the flag from now on.
  InstallBreakHooks();

  // 5. TempDir, the run's private directory, holds every temporary file.

  // 6. Options.
  ParseCommandLine();

  // 7. Show the configuration and end with code 9, when it loads.
  if (Options.ShowConfigFlag) ShowConfigurationStep();

  // 8. Unless a compilation is asked for: an unknown option letter ends the
  // run, then the archive search, then the compiled configuration.
  if (Options.ForceCompileFlag == 0) {
    if (Options.UnknownOptionFlag) Terminate(kTerminateInvalidOptions);
    SearchArchives();
    if (FoundFileCount == 0) Terminate(kTerminateNoArchives);
    LoadConfiguration(ConfigurationFileNames, ProgramBasePath);
  }

  // 9. A compiled file missing or invalid, or -C: compile, reload and end.
  if (ConfigurationNeedsCompiling()) CompileConfigurationStep();

  // 10. Process the found files.
  if (Options.IdentifyOnlyFlag) {
    IdentifyPass();
  } else {
    CreateStandardAnswerFiles();
    PreparePass(Options.ActionCode);
    DeleteAnswerFiles();
  }

  // 11. The exit code tells only how many files were found; one file leaves
  // its type in RAVARO (an unidentified one deletes it again).
  if (FoundFileCount == 1) {
    SetMasterVariable(RunMasterEnvironment, "RAVARO", ResultTypeValue(TypeName));
    Terminate(kTerminateOneArchive);
  }
  Terminate(kTerminateNormal);
}

}  // namespace tav
