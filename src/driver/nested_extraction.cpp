/*
 * Looks through what an extraction produced, identifies each file, and runs the same action on the
 * archives among them, going down into each result before taking the next file. One NestedRun is
 * shared by all levels and carries the byte count, the limit and the reason for stopping.
 * StartNestedRun must set the limit before anything is measured, and StartGuarding must name the
 * running extraction before GuardLook can measure it. Once a reason is set, no level unpacks
 * anything more.
 */
#include "driver/nested_extraction.h"

#include <vector>

#include "driver/archive_action.h"
#include "driver/console_text.h"
#include "batch/run_batch_action.h"
#include "driver/file_passes.h"
#include "identify/identification.h"
#include "platform/console.h"
#include "platform/disk_usage.h"
#include "platform/file_attributes.h"
#include "platform/directory_search.h"
#include "platform/fresh_directory.h"
#include "platform/host.h"
#include "platform/new_file.h"
#include "process/program_runner.h"
#include "run/termination.h"
#include "store/compiled_configuration.h"
#include "store/string_store.h"

namespace tav {
namespace {

std::string Joined(const std::string& directory, const std::string& name) {
  return WithSeparator(directory) + name;
}

// The regular files at and below path, in byte order; links are not
// followed, and the other kinds of entries are no archives.
void CollectFiles(const std::string& path, std::vector<std::string>& files) {
  HostEntry entry = LookUpHostEntry(path);
  if (entry.kind == HostEntryKind::File) {
    files.push_back(path);
    return;
  }
  if (entry.kind != HostEntryKind::Directory) return;
  std::vector<std::string> names;
  // A directory that cannot be listed adds no files and is passed over silently.
  if (!ListEntryNames(path, names)) return;
  for (const std::string& name : names) CollectFiles(Joined(path, name), files);
}

// The guard's two limits, for the bytes unpacked so far and the file
// system the files go to; sets why it stops.
bool PastLimits(NestedRun& run, std::int64_t unpacked, const std::string& target) {
  // Reaching the limit exactly is still allowed.
  if (unpacked > run.Limit) {
    run.Stopped = "more than " + std::to_string(kUnpackedTimesOuter) + " times the archive's size unpacked (" +
                  std::to_string(unpacked) + " bytes)";
    return true;
  }
  FileSystemSpace space = SpaceOf(target);
  // A total of 0 skips this test. Multiplying both sides avoids the rounding of a division: if the
  // percentage were 5, a total of 1000 would stop at 49 free but not at 50.
  if (space.Total > 0 && space.Free * 100 < space.Total * kLeastFreePercent) {
    run.Stopped = "less than " + std::to_string(kLeastFreePercent) + "% of the file system of " + ConsoleText(target) + " is free";
    return true;
  }
  return false;
}

}  // namespace

// Returns true once at most, because the reason set by PastLimits makes later looks return false.
// The private directory is measured afresh and not added to Unpacked, so repeated looks do not
// count it twice: with 300 unpacked before and 50, then 80 in the directory, the looks compare 350
// and 380.
bool GuardLook(NestedRun& run) {
  if (run.Running == nullptr || !run.Stopped.empty()) return false;
  if (!PastLimits(run, run.Unpacked + BytesBelow(run.Running->Private), run.Running->Target)) return false;
  run.StoppedRunning = true;
  return true;
}

namespace {

// The type's template for the action unpacks something.
bool TypeExtracts(const LoadedConfiguration& configuration, const Identification& file, std::uint8_t action) {
  Text compiled = GetString(configuration.StringsHandle, file.CurrentType.TemplateNumbers[action]);
  return !compiled.Empty() && compiled.At(1) != '*';
}

// A file that is not unpacked, told and written as its JSON line.
void TellNotUnpacked(const Identification& file, const ArchiveAction& inner, std::int16_t result,
                     const std::string& why) {
  WriteFailureLine(std::string(FailurePrefix) + "not unpacked: " + why + ": " + ConsoleText(file.CurrentFilePath));
  if (!JsonOutputOn()) return;
  // Works on a copy, so the caller's outcome stays as it was. Inside points into inner, which
  // outlives the write.
  ActionOutcome outcome = inner.Outcome;
  outcome.Action = inner.Action;
  outcome.Result = result;
  outcome.Inside = &inner.Inside;
  WriteJsonLine(FileJson(file, &outcome));
}

}  // namespace

void StartNestedRun(NestedRun& run, std::int64_t outerSize) {
  run = NestedRun();
  // An outer size of 0 gives a limit of 0, so the first unpacked byte passes it.
  run.Limit = outerSize * kUnpackedTimesOuter;
}

void StartGuarding(NestedRun& run, const FreshExtraction& fresh) {
  // Only the address is kept, so fresh must outlive the guarding. StoppedRunning is cleared for
  // each extraction, but Stopped lasts for the whole nested run.
  run.Running = &fresh;
  run.StoppedRunning = false;
}

bool GuardStoppedRun(const NestedRun& run) { return run.StoppedRunning; }

std::string GuardLine(const NestedRun& run) { return std::string(FailurePrefix) + "unpacking stopped: " + run.Stopped; }

void ExtractInnerArchives(Run& run, const LoadedConfiguration& configuration, const ArchiveAction& done,
                          const std::string& outer, int depth, PassCounts& counts) {
  NestedRun& guard = *done.Guard;
  // Result is empty when nothing came or the files were kept in the private directory, so those
  // are not searched.
  if (done.Place.Result.empty() || !guard.Stopped.empty()) return;
  guard.Unpacked += BytesBelow(done.Place.Result);
  if (PastLimits(guard, guard.Unpacked, done.Place.Target)) {
    WriteFailureLine(GuardLine(guard));
    return;
  }
  // The list is complete before any inner archive is unpacked. Inner results land beside their
  // archives, and a later listing would find them here as well as in the recursion.
  std::vector<std::string> files;
  CollectFiles(done.Place.Result, files);
  for (const std::string& file : files) {
    // An earlier file in this loop, or a level below it, may have set the reason; each level then
    // returns in turn.
    if (!guard.Stopped.empty()) return;
    EndRunIfSignalled();
    if (BreakPressed()) Terminate(kTerminateAborted);
    Identification found = IdentifyPath(configuration, file, BytesBelow(file), run.Options.FastFlag != 0);
    if (found.FileTypeNumber <= 0 || !TypeExtracts(configuration, found, done.Action)) continue;
    // No found-file record of its own: the script writer puts back the
    // attributes the file has now.
    if (int attributes = GetDosAttributes(file); attributes >= 0)
      found.CurrentFileRecord.Attributes = static_cast<std::uint8_t>(attributes);
    ArchiveAction inner;
    inner.Action = done.Action;
    inner.Fresh = true;
    // For c.zip inside b.zip inside a.zip, this is b.zip's path when c.zip is handled, as the
    // recursion passes the file as the next outer.
    inner.Inside = outer;
    inner.Guard = &guard;
    if (depth > kNestedDepth) {
      TellNotUnpacked(found, inner, kNestedTooDeep, "nested more than " + std::to_string(kNestedDepth) + " deep");
      continue;
    }
    std::string directory(DirectoryPart(file));
    while (directory.size() > 1 && IsPathSeparator(directory.back())) directory.pop_back();
    inner.Target = Text(directory);
    if (run.Options.QuietFlag == 0) ReportFile(found, run.Options);
    // Tested on the std::string, as a Text holds no more than kMaximum bytes.
    if (directory.size() > static_cast<std::size_t>(Text::kMaximum)) {
      // With Fresh set, the JSON line has unpacked_to and kept_in, both null here.
      inner.Outcome.Fresh = &inner.Place;
      TellNotUnpacked(found, inner, kActionPathTooLong, "its directory's path is too long");
      continue;
    }
    ActOnArchive(run, configuration, found, inner, counts);
    // Reads inner.Place, and returns at once when its Result is empty.
    ExtractInnerArchives(run, configuration, inner, file, depth + 1, counts);
  }
}

}  // namespace tav
