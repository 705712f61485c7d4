// The two loops over the found files: identify only, or identify and
// prepare each archive with its type's command; and the per-file report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "identify/identification.h"
#include "store/compiled_configuration.h"
#include "run/run.h"
#include "text/counted_string.h"

namespace tav {

// Identifies every found file and reports each; the summary unless quiet.
// Both passes give the TypeName of the last file they handled.
Text IdentifyPass(Run& run, const LoadedConfiguration& configuration);
// Identifies every found file and runs the action's script for each one
// identified (the action of run's ActionCode); reports and summary unless
// quiet.
Text PreparePass(Run& run, const LoadedConfiguration& configuration);
// The report on one identified file; the subversion information when the
// options' SubversionsFlag asks for it.
void ReportFile(const Identification& file, const RunOptions& options);

}  // namespace tav
