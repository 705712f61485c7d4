// Apart from the other run steps, so that an edition without option H
// links no configuration listing.
#include "driver/run_steps.h"
#include "run/termination.h"
#include "store/compiled_configuration.h"

namespace tav {

void ShowConfigurationStep(const Run& run, LoadedConfiguration& configuration) {
  LoadConfiguration(configuration, run.ConfigurationFileNames, run.ProgramBasePath);
  if (configuration.TypesHandle <= 0) return;
  ShowConfiguration(configuration.TypesHandle, configuration.StringsHandle);
  Terminate(kTerminateShownConfiguration);
}

}  // namespace tav
