#include "editions/tav/configuration_steps.h"

#include "compiler/configuration_compiler.h"
#include "driver/run_steps.h"
#include "run/run_options.h"
#include "editions/tav/tav_run_end.h"
#include "store/compiled_configuration.h"

namespace tav {

bool ConfigurationNeedsCompiling() {
  return !ConfigurationLoaded() || Options.ForceCompileFlag;
}

void CompileConfigurationStep() {
  // The compiler rewrites the files: nothing of them may stay open here.
  CloseConfiguration();
  int result = CompileConfiguration(ConfigurationFileNames, ProgramBasePath, Options.QuietFlag == 0);
  if (result != kCompiled) Terminate(result);
  LoadConfiguration(ConfigurationFileNames, ProgramBasePath);
  TerminateAfterConfiguring();
}

}  // namespace tav
