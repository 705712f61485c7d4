#include "driver/archive_search.h"
#include "driver/file_passes.h"
#include "driver/json_report.h"
#include "driver/run_status.h"
#include "run/run_options.h"
#include "run/termination.h"
#include "identify/identification.h"
#include "platform/console.h"
#include "text/string_utils.h"

namespace tav {

void IdentifyPass() {
  std::int32_t identified = 0;
  for (std::int32_t n = 1; n <= FoundFileCount; ++n) {
    // The report comes also when quiet: it is what this pass is for.
    std::int16_t type = IdentifyFile(n);
    if (type > 0) ++identified;
    else ++FailedFileCount;
    ReportFile();
    if (JsonOutputOn()) WriteJsonLine(FileJson(type, nullptr));
  }
  if (Options.QuietFlag) return;
  WriteTextLine((identified > 0 ? SuccessPrefix : FailurePrefix) + ("checked " + LongToText(FoundFileCount, 0) +
                                                                       " files, identfied " +
                                                                       LongToText(identified, 0) + " files"));
}

}  // namespace tav
