// The two loops over the found files: identify only, or identify and
// prepare each archive with its type's command; and the per-file report.
#pragma once

#include <cstdint>

#include "identify/identification.h"
#include "text/counted_string.h"

namespace tav {

// Identifies every found file and reports each; the summary unless quiet.
// Both passes give the TypeName of the last file they handled.
Text IdentifyPass();
// Identifies every found file and runs the action's script for each one
// identified; reports and summary unless quiet.
Text PreparePass(std::uint8_t action);
// The report on one identified file.
void ReportFile(const Identification& file);

}  // namespace tav
