/*
 * Decides whether a run has to compile its configuration, and carries that out as a fixed sequence
 * of close, compile, reload and end.
 */
#include "editions/tav/configuration_steps.h"

#include "compiler/configuration_compiler.h"
#include "driver/run_steps.h"
#include "editions/tav/tav_run_end.h"
#include "store/compiled_configuration.h"

namespace tav {

bool ConfigurationNeedsCompiling(const RunOptions& options, const LoadedConfiguration& configuration) {
  return !ConfigurationLoaded(configuration) || options.ForceCompileFlag;
}

void CompileConfigurationStep(const Run& run, LoadedConfiguration& configuration) {
  // The compiler rewrites the files: nothing of them may stay open here.
  CloseConfiguration(configuration);
  int result = CompileConfiguration(run.ConfigurationFileNames, run.ProgramBasePath, run.Options.QuietFlag == 0);
  // A failed compilation ends the run here, so the reload below happens only after a successful
  // one.
  if (result != kCompiled) Terminate(result);
  LoadConfiguration(configuration, run.ConfigurationFileNames, run.ProgramBasePath);
  TerminateAfterConfiguring(configuration);
}

}  // namespace tav
