/*
 * Ends a run with tav's own texts, then leaves the process with a status drawn from code and run.
 */
#include "editions/tav/tav_run_end.h"

#include <cstdlib>

#include "driver/run_end.h"
#include "driver/run_status.h"

namespace tav {

std::vector<std::string> BannerLines() { return BannerLinesOf("TAV"); }

void EndTavRun(Run& run, int code, const std::string_view* message) {
  FinishRun(run, code, message, EndTexts{UsageLines, TerminationMessage});
  std::exit(StatusExitCode(code, run));
}

}  // namespace tav
