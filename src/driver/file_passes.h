// The two loops over the found files: identify only, or identify and
// prepare each archive with its type's command; and the per-file report.
#pragma once

#include <cstdint>

namespace tav {

// Identifies every found file and reports each; the summary unless quiet.
void IdentifyPass();
// Identifies every found file and runs the action's script for each one
// identified; reports and summary unless quiet.
void PreparePass(std::uint8_t action);
// The report on the file that IdentifyFile handled last.
void ReportFile();

}  // namespace tav
