// One archive's action in a preparing pass: its script run (into a
// directory of its own with --fresh and --nested), what came of it told,
// counted and written as its JSON line. The found files and the archives
// that nested extraction finds inside them go the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "driver/fresh_extraction.h"
#include "driver/json_report.h"
#include "identify/identification.h"
#include "run/run.h"
#include "text/counted_string.h"

namespace tav {

struct NestedRun;

// What the pass has counted for its summary.
struct PassCounts {
  std::int32_t Matched = 0;
  std::int32_t Prepared = 0;
  std::int32_t FailedRuns = 0;
};

struct ArchiveAction {
  std::uint8_t Action = 0;
  bool Fresh = false;         // into a private directory made inside Target
  Text Target;                // -W, or the directory of an inner archive
  std::string Inside;         // as shown: the archive it came out of; empty for a found file
  NestedRun* Guard = nullptr;  // watches the run's unpacked bytes (--nested)
  FreshExtraction Place;       // where the files went
  std::vector<std::string> Kept;  // names the target had, kept (-x without -r)
  ActionOutcome Outcome;
};

// For an identified file (a type above 0). A copy of standard input may
// take its type's extension first: file then has its new name.
void ActOnArchive(Run& run, const LoadedConfiguration& configuration, Identification& file, ArchiveAction& act,
                  PassCounts& counts);

}  // namespace tav
