/*
 * Turns a termination code into the exit code, condensing it to worked or failed under --status.
 */
#include "driver/run_status.h"

#include "run/termination.h"

namespace tav {

int StatusExitCode(int code, const Run& run) {
  if (!run.LongOptions.StatusFlag) return code;
  switch (code) {
    case kTerminateNormal:
    case kTerminateOneArchive: return run.FailedFileCount > 0 ? 1 : 0;
    case kTerminateNoArchives: return run.SearchFilesFailed ? 1 : code;
    case kTerminateInvalidOptions:
    case kTerminateUsage:
    case kTerminateAborted: return code;
    // The configuration steps: compiled or shown is success.
    case kTerminateConfigured:
    case kTerminateShownConfiguration: return 0;
    // A corrupt configuration file or a lack of unarchivers lands here, as does any code without a
    // case.
    default: return 1;
  }
}

}  // namespace tav
