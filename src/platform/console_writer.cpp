/*
 * Defines the program-wide pointer to a console writer, null until one is installed.
 */
#include "platform/console.h"

namespace tav {

ConsoleWriter InstalledConsoleWriter = nullptr;

}  // namespace tav
