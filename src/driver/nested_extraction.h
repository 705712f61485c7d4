// --nested: after an archive is extracted, every file it gave is
// identified, and each archive among them is extracted in turn as --fresh
// does it, into its own directory, to a depth of 8. The inner archives are
// kept. A guard watches the unpacked bytes while each unarchiver runs and
// after it: past 100 times the outer archive's size, or with less than 5%
// of the target's file system free, the unarchiver is stopped, its files
// kept where it put them, and nothing more of that archive is unpacked.
#pragma once

#include <cstdint>
#include <string>

namespace tav {

struct ArchiveAction;
struct FreshExtraction;
struct PassCounts;
struct Run;
struct LoadedConfiguration;

inline constexpr int kNestedDepth = 8;
inline constexpr std::int64_t kUnpackedTimesOuter = 100;
inline constexpr int kLeastFreePercent = 5;

struct NestedRun {
  std::int64_t Limit = 0;     // bytes: kUnpackedTimesOuter times the outer archive
  std::int64_t Unpacked = 0;  // of the extractions that have ended
  std::string Stopped;        // why the guard stopped; empty while it has not
  bool StoppedRunning = false;  // the guard stopped the unarchiver of the last run
  const FreshExtraction* Running = nullptr;
};

void StartNestedRun(NestedRun& run, std::int64_t outerSize);

// The unarchiver that unpacks into fresh is the one watched from now on.
void StartGuarding(NestedRun& run, const FreshExtraction& fresh);
// A look while it runs: true when it is to be stopped.
bool GuardLook(NestedRun& run);
bool GuardStoppedRun(const NestedRun& run);
// The line that says why the guard stopped.
std::string GuardLine(const NestedRun& run);

// The archives among the files that done gave, each extracted with the
// action of done (depth 1 for the files of a found archive), and theirs in
// turn. outer names done's archive as the reports show it.
void ExtractInnerArchives(Run& run, const LoadedConfiguration& configuration, const ArchiveAction& done,
                          const std::string& outer, int depth, PassCounts& counts);

}  // namespace tav
