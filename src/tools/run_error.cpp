/*
 * Reports a DOS error number as text and ends the process through std::exit.
 */
#include "tools/run_error.h"

#include <cstdlib>

#include "platform/console.h"
#include "text/string_utils.h"

namespace tav {

void EndWithRunError(int dosError) {
  WriteTextLine("Runtime error " + LongToText(dosError, 0) + ".");
  std::exit(dosError);
}

}  // namespace tav
