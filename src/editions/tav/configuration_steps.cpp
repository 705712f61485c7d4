#include "editions/tav/configuration_steps.h"

#include "compiler/configuration_compiler.h"
#include "run/run_options.h"
#include "editions/tav/tav_run_end.h"
#include "store/compiled_configuration.h"

namespace tav {

bool ConfigurationNeedsCompiling() {
  return StringsHandle <= 0 || IdentifiersHandle <= 0 || TypesHandle <= 0 || Options.ForceCompileFlag;
}

void CompileConfigurationStep() {
  // The compiler rewrites the files: nothing of them may stay open here.
  CloseConfiguration();
  CompilerVerbose = Options.QuietFlag == 0;
  int result = CompileConfiguration(ConfigurationFileNames, ProgramBasePath);
  if (result != kCompiled) Terminate(result);
  LoadConfiguration(ConfigurationFileNames, ProgramBasePath);
  if (StringsHandle <= 0) Terminate(kTerminateStringsCorrupt);
  if (IdentifiersHandle <= 0) Terminate(kTerminateIdentifiersCorrupt);
  if (TypesHandle <= 0) Terminate(kTerminateTypesCorrupt);
  Terminate(kTerminateConfigured);
}

}  // namespace tav
