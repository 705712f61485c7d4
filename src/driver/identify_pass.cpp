/*
 * Identifies each found file in turn, reports it, adds its JSON line when JSON is on, counts the
 * unidentified ones as failed, and returns the type of the last file.
 */
#include "driver/archive_search.h"
#include "driver/file_passes.h"
#include "driver/json_report.h"
#include "driver/run_status.h"
#include "run/termination.h"
#include "identify/identification.h"
#include "platform/console.h"
#include "text/string_utils.h"

namespace tav {

Text IdentifyPass(Run& run, const LoadedConfiguration& configuration) {
  const RunOptions& options = run.Options;
  const std::int32_t found = run.FoundFiles.FoundFileCount;
  std::int32_t identified = 0;
  // With no found files the loop is skipped, and the caller gets this type name of an empty
  // Identification.
  Text lastType = Identification().TypeName;
  for (std::int32_t n = 1; n <= found; ++n) {
    // The report comes also when quiet: it is what this pass is for.
    Identification file = IdentifyFile(configuration, run.FoundFiles, n, options.FastFlag != 0);
    if (file.FileTypeNumber > 0) ++identified;
    else ++run.FailedFileCount;
    ReportFile(file, options);
    if (JsonOutputOn()) WriteJsonLine(FileJson(file, nullptr));
    lastType = file.TypeName;
  }
  // Quiet drops only the summary line below.
  if (options.QuietFlag) return lastType;
  // One identified file is enough for the success prefix.
  WriteTextLine((identified > 0 ? SuccessPrefix : FailurePrefix) + ("checked " + LongToText(found, 0) +
                                                                       " files, identfied " +
                                                                       LongToText(identified, 0) + " files"));
  return lastType;
}

}  // namespace tav
