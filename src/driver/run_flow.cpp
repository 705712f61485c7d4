#include "driver/run_flow.h"

#include "driver/archive_search.h"
#include "driver/command_line.h"
#include "driver/run_options.h"
#include "driver/termination.h"
#include "process/program_runner.h"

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

  // Until the configuration and the identification are wired in, the run
  // ends as one that processed the files found.
  Terminate(FoundFileCount == 1 ? kTerminateOneArchive : kTerminateNormal);
}

}  // namespace tav
