// --status: an exit code that says whether the run worked, in place of the
// DOS codes, which count the files found (batch files and RAVARO's callers
// rely on those, so they stay the default).
#pragma once

#include "run/run.h"

namespace tav {

// The exit code for a termination code: the code itself without --status;
// with it 0 when everything worked, 1 when anything failed (the run's
// FailedFileCount), 2 invalid options, 3 no file found (1 when the run's
// SearchFilesFailed), 77 a break, 63 the usage text.
int StatusExitCode(int code, const Run& run);

}  // namespace tav
