#include "driver/run_flow.h"

#include "driver/command_line.h"
#include "driver/run_options.h"
#include "driver/termination.h"
#include "platform/break_signals.h"

namespace tav {

void RunMainProgram(const std::vector<std::string>& arguments) {
  // 1. Start-up of the services, before anything is printed.
  StartupResult startup = CaptureStartup(arguments);
  if (startup == StartupResult::CommandLineTooLong)
    TerminateWithMessage(kTerminateInvalidOptions,
                         ":-( command line too long: quote wildcards, TAV expands them.");

  // 2. Banner.
  PrintBanner();

  // 4. Break hooks: Ctrl-C and Ctrl-\ only raise the flag from now on.
  InstallBreakSignals();

  // 6. Options.
  ParseCommandLine();

  // 8.1 An unknown option letter ends the run unless a compilation is asked for.
  if (Options.ForceCompileFlag == 0) {
    if (Options.UnknownOptionFlag) Terminate(kTerminateInvalidOptions);
  }

  // Until the archive search is wired in, nothing is found.
  Terminate(kTerminateNoArchives);
}

}  // namespace tav
