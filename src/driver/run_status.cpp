#include "driver/run_status.h"

#include "run/termination.h"

namespace tav {

std::int32_t FailedFileCount = 0;
bool SearchFilesFailed = false;

int StatusExitCode(int code, bool statusFlag) {
  if (!statusFlag) return code;
  switch (code) {
    case kTerminateNormal:
    case kTerminateOneArchive: return FailedFileCount > 0 ? 1 : 0;
    case kTerminateNoArchives: return SearchFilesFailed ? 1 : code;
    case kTerminateInvalidOptions:
    case kTerminateUsage:
    case kTerminateAborted: return code;
    // The configuration steps: compiled or shown is success.
    case kTerminateConfigured:
    case kTerminateShownConfiguration: return 0;
    default: return 1;
  }
}

}  // namespace tav
