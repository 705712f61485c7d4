/*
 * Gives the command line's globals their storage and default values.
 */
#include "run/run_options.h"

namespace tav {

RunOptions Options;
LongOptionSet LongOptions;
ConfigurationFileNameSet ConfigurationFileNames;
std::string CommandTail;
CountedString<255> ProgramBasePath;

}  // namespace tav
