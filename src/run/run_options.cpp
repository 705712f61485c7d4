/*
 * Holds the run's shared options, starting from the defaults in their types.
 */
#include "run/run_options.h"

namespace tav {

RunOptions Options;
LongOptionSet LongOptions;
ConfigurationFileNameSet ConfigurationFileNames;
CountedString<255> CommandTail;
CountedString<255> ProgramBasePath;

}  // namespace tav
