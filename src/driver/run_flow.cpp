#include "driver/run_flow.h"

#include "driver/archive_search.h"
#include "batch/answer_files.h"
#include "compiler/configuration_compiler.h"
#include "driver/command_line.h"
#include "driver/file_passes.h"
#include "driver/result_type_value.h"
#include "driver/run_options.h"
#include "driver/termination.h"
#include "identify/identification.h"
#include "process/master_environment.h"
#include "process/program_runner.h"
#include "store/compiled_configuration.h"

namespace tav {

void RunMainProgram(const std::vector<std::string>& arguments) {
  // 1. Start-up of the services, before anything is printed.
  StartupResult startup = CaptureStartup(arguments);
  StartProgramRunner();
  if (startup == StartupResult::CommandLineTooLong)
    TerminateWithMessage(kTerminateInvalidOptions,
                         ":-( command line too long: quote wildcards, TAV expands them.");

  // 2. Banner.
  PrintBanner();

  // 3. RAVARO deleted in the master environment; the result is not looked at.
  LocateMasterEnvironment(RunMasterEnvironment);
  SetMasterVariable(RunMasterEnvironment, "RAVARO", "");

  // 4. Break hooks: Ctrl-C and Ctrl-\ only raise the flag from now on.
  InstallBreakHooks();

  // 5. TempDir, the run's private directory, holds every temporary file.

  // 6. Options.
  ParseCommandLine();

  // 8.1 An unknown option letter ends the run unless a compilation is asked for.
  if (Options.ForceCompileFlag == 0) {
    if (Options.UnknownOptionFlag) Terminate(kTerminateInvalidOptions);
  }

  // 8.2 The archive search.
  if (Options.ForceCompileFlag == 0) {
    SearchArchives();
    if (FoundFileCount == 0) Terminate(kTerminateNoArchives);
  }

  // 8.3 The compiled configuration.
  if (Options.ForceCompileFlag == 0) LoadConfiguration(ConfigurationFileNames, ProgramBasePath);

  // 9. Compile when asked or when a compiled file is missing, and end.
  if (StringsHandle <= 0 || IdentifiersHandle <= 0 || TypesHandle <= 0 || Options.ForceCompileFlag) {
    CloseConfiguration();
    CompilerVerbose = Options.QuietFlag == 0;
    int result = CompileConfiguration(ConfigurationFileNames, ProgramBasePath);
    if (result != 0) Terminate(result);
    LoadConfiguration(ConfigurationFileNames, ProgramBasePath);
    if (StringsHandle <= 0) Terminate(kTerminateStringsCorrupt);
    if (IdentifiersHandle <= 0) Terminate(kTerminateIdentifiersCorrupt);
    if (TypesHandle <= 0) Terminate(kTerminateTypesCorrupt);
    Terminate(kTerminateConfigured);
  }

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
