/*
 * Runs one batch action over the found files in list order and sums up the outcome. IdentifyFile
 * has to come first for each file, since ReportFile takes no argument and reads the current file's
 * shared variables.
 */
#include "batch/run_batch_action.h"
#include "frontend/archive_search.h"
#include "frontend/file_passes.h"
#include "run/run_options.h"
#include "run/termination.h"
#include "identify/identification.h"
#include "platform/console.h"
#include "process/program_runner.h"
#include "text/string_utils.h"

namespace tav {

void PreparePass(std::uint8_t action) {
  std::int32_t matched = 0;
  std::int32_t prepared = 0;
  const bool quiet = Options.QuietFlag != 0;
  // An action of 7 or more borrows the word of entry 0, but RunBatchAction still gets the number
  // unchanged.
  const char* word = ActionWords[action < 7 ? action : 0];
  for (std::int16_t n = 1; n <= FoundFileCount; ++n) {
    std::int16_t type = IdentifyFile(n);
    if (!quiet) ReportFile();
    if (type <= 0) continue;
    // Nothing more is started once the run was asked to end.
    EndRunIfSignalled();
    std::int16_t result = RunBatchAction(action);
    // A signal that arrived during the action ends the run before its result is counted or
    // reported.
    EndRunIfSignalled();
    ++matched;
    if (result == kActionDone) {
      ++prepared;
    } else if (!quiet) {
      if (result == kActionNotSupported)
        WriteTextLine(kFailurePrefix + (word + Text(" option not supported !")));
      else if (result == kActionPathTooLong)
        WriteTextLine(kFailurePrefix + (word + Text(" refused: a path would pass the system's limits !")));
      else
        WriteTextLine(std::string(kFailurePrefix) + "program " + ProgramLookupResult + " not found !");
      WriteTextLine();
    }
  }
  if (quiet) return;
  // One success is enough for the success prefix: 3 matched and 1 prepared still counts as
  // success.
  WriteTextLine((prepared > 0 ? kSuccessPrefix : kFailurePrefix) +
                ("matched " + LongToText(matched, 0) + " files, prepared " + LongToText(prepared, 0) + " file " +
                 word + "s"));
}

}  // namespace tav
