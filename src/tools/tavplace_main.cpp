// tavplace DIR [-k] [-i] [-o NAME] PROGRAM [ARGUMENTS...]: runs the
// unarchiver PROGRAM (a path) in a fresh directory made inside DIR, then
// moves what it unpacked into DIR (tools/placement.h). The exit code is
// the unarchiver's, or 1 when something could not be put in place.
//
// SIGTERM and SIGHUP are sent on to the unarchiver; once it has ended, what
// it wrote goes in under names that are free, the rest stays in the fresh
// directory, and tavplace ends by the same signal.
#include <string>
#include <vector>

#include "platform/command_arguments.h"
#include "platform/termination_signals.h"
#include "tools/placement.h"

int main(int argc, char** argv) {
  tav::InstallTerminationSignals();
  int code = tav::RunPlacement(tav::RuntimeArguments(argc, argv), tav::ChildSetup());
  // A signal that came while the files were moved ends us once they are in.
  if (int signalNumber = tav::TerminationSignal(); signalNumber != 0) tav::EndBySignal(signalNumber);
  return code;
}
