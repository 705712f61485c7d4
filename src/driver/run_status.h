// --status: an exit code that says whether the run worked, in place of the
// DOS codes, which count the files found (batch files and RAVARO's callers
// rely on those, so they stay the default).
#pragma once

#include <cstdint>

namespace tav {

// The files of the run that failed: an action that did not succeed (an
// error level, a missing program, an output path not made, an action the
// type has not), or, identifying, a file not identified.
extern std::int32_t FailedFileCount;

// The files the search works with could not be had (the list of the files
// found not written, the copy of standard input not written or its input
// not read): the run ends as one that found nothing, and that is a failure,
// not an empty search.
extern bool SearchFilesFailed;

// The exit code for a termination code: the code itself without --status;
// with it 0 when everything worked, 1 when anything failed, 2 invalid
// options, 3 no file found (1 when the search's files failed), 77 a
// break, 63 the usage text.
int StatusExitCode(int code, bool statusFlag);

}  // namespace tav
