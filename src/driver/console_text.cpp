/*
 * Builds the failure line for an unwritable temporary directory, dropping one trailing separator
 * unless it is the whole path.
 */
#include "driver/console_text.h"

#include "process/program_runner.h"
#include "run/termination.h"

namespace tav {

std::string TempUnwritableLine(std::string_view reason) {
  std::string dir = TempDir;
  if (dir.size() > 1 && IsPathSeparator(dir.back())) dir.pop_back();
  return std::string(FailurePrefix) + "temporary files cannot be written in " + ConsoleText(dir) + ": " +
         std::string(reason);
}

}  // namespace tav
