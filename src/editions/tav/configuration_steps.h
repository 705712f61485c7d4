// The two configuration branches of a run: show the compiled configuration
// (option H), or compile TAV.DAT and load the result (option C, and any run
// that finds a compiled file missing or invalid). Both end the run.
#pragma once

#include "driver/run_steps.h"
#include "run/run.h"
#include "store/compiled_configuration.h"

namespace tav {

// Compiles, reloads and ends with 7, or with the compiler's 5 or 6, or with
// 10, 8 or 4 for the first compiled file that does not load.
[[noreturn]] void CompileConfigurationStep(const Run& run, LoadedConfiguration& configuration);

// True when a compiled file is missing or invalid, or compiling was asked for.
bool ConfigurationNeedsCompiling(const RunOptions& options, const LoadedConfiguration& configuration);

}  // namespace tav
