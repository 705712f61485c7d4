#include "driver/archive_search.h"
#include "driver/standard_input_archive.h"

#include <limits>

#include "run/run_options.h"
#include "run/termination.h"
#include "platform/clock.h"
#include "platform/directory_search.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "process/program_runner.h"
#include "store/compiled_text.h"
#include "store/record_file.h"
#include "platform/console.h"
#include "driver/console_text.h"
#include "driver/run_status.h"
#include "text/string_utils.h"

namespace tav {

namespace {

// Plain files only: read-only, hidden, system and archive; never directories.
constexpr std::uint8_t kSearchAttributes = kReadOnlyAttribute | kHiddenAttribute | kSystemAttribute | kArchiveAttribute;

// A name with the byte that marks keywords in compiled templates: pieces of
// it that @FIL and @FEX put into a template would be read as keywords, and
// the pair 0x7F 0x8D as the end of a line, so such a name could add lines of
// its own to the script.
bool HoldsKeywordMarker(const Text& name) {
  return name.View().find(static_cast<char>(KeywordMarker)) != std::string_view::npos;
}

// The entries of a comma list, taken one by one from the front; the list
// itself is left as it is until the search ends (it may hold thousands of
// names).
struct EntryCursor {
  const std::string& list;
  std::size_t at = 0;
  bool Done() const { return at >= list.size(); }
  std::string_view Take() {
    std::size_t comma = list.find(',', at);
    if (comma == std::string::npos) comma = list.size();
    std::string_view entry = std::string_view(list).substr(at, comma - at);
    at = comma + 1;
    return entry;
  }
};

// The search text for one entry: the empty entry is every file. An entry
// that names an existing directory is searched as one, whatever dots it
// holds (".", "..", "./dl", "my.dir"); every other entry is a file name or
// a mask of its own, also without an extension ("download", "back*", "*").
std::string SearchMaskFor(std::string_view typed) {
  std::string entry = RestoreBlanks(typed);
  if (entry.empty()) return "*.*";
  if (HostDirectoryExists(entry)) {
    if (!IsPathSeparator(entry.back())) entry += kPathSeparator;
    entry += "*.*";
  }
  return entry;
}

}  // namespace

namespace {

// The run's own list, which the search may come across in TEMP.
bool IsFoundFileList(const std::string& listName, const std::string& directory, std::string_view name) {
  return listName.size() == directory.size() + name.size() && listName.compare(0, directory.size(), directory) == 0 &&
         listName.compare(directory.size(), name.size(), name) == 0;
}

// Appends the files of one search text to the list.
void ListMatches(const std::string& mask, const std::string& listName, RecordStream& list) {
  DirectorySearch search;
  FoundEntry found;
  bool more = FindFirstEntry(mask, kSearchAttributes, search, found);
  // The host's spelling of the directory; the current one when none is named.
  // One longer than the record holds would be cut into another directory:
  // the current one then stays unnamed (the scripts run in it), and the
  // files of a named one are not taken.
  std::string whole = search.Directory.empty() ? CurrentHostDirectory() : search.Directory;
  if (whole.size() > static_cast<std::size_t>(Text::kMaximum)) {
    if (!search.Directory.empty()) return;
    whole.clear();
  }
  FoundFileRecord record;
  record.Directory = Text(whole);
  // A name that no script line could carry is named, never passed over
  // in silence.
  for (const std::string& name : search.Skipped)
    WriteFailureLine(std::string(FailurePrefix) + "skipped, its name holds a line break or control character: " +
                     ConsoleText(search.Directory + name));
  for (; more; more = FindNextEntry(search, found)) {
    if (IsFoundFileList(listName, whole, found.Name.View())) continue;
    // Only real files are archives: identifying a FIFO would wait for a
    // writer for ever.
    if (found.SpecialFile) continue;
    if (HoldsKeywordMarker(found.Name)) continue;
    record.Name = found.Name;
    record.Attributes = found.Attributes;
    // The record holds 32 bits; a larger file shows the largest size rather
    // than a wrapped one.
    record.Size = static_cast<std::int32_t>(
        std::min<std::int64_t>(found.Size, std::numeric_limits<std::int32_t>::max()));
    record.HostSize = found.Size;
    record.Time = found.Time;
    EncodeFoundFileRecord(record, AppendRecord(list));
  }
}

}  // namespace

void SearchArchives(Run& run) {
  RunOptions& options = run.Options;
  FoundFileList& files = run.FoundFiles;
  std::vector<std::string>& unmatched = run.UnmatchedArchiveWords;
  files.FoundFileCount = 0;
  files.FoundFileListName = TempDir + TimeStamp8().Str() + ".$FC";
  // Each record goes to the list file as it is found, and the file is
  // complete before anything reads it. The typed words are looked up; the
  // upper-cased list is consumed beside them, entry for entry.
  RecordStream list;
  const bool started = BeginRecordStream(files.FoundFileListName, kFoundFileRecordSize, list);
  // The copy of standard input comes first, where "-" stood. The run's
  // directory is one the record can hold, or the copy is not taken.
  if (started && !StandardInputCopy.empty() && StandardInputCopy.size() <= static_cast<std::size_t>(Text::kMaximum))
    ListMatches(StandardInputCopy, files.FoundFileListName, list);
  const std::string& words = options.TypedArchiveList.empty() ? options.ArchiveList : options.TypedArchiveList;
  unmatched.clear();
  for (EntryCursor entries{words}; started && !entries.Done();) {
    std::string_view entry = entries.Take();
    ListMatches(SearchMaskFor(entry), files.FoundFileListName, list);
    // Only a run that finds nothing names them: once one file is found the
    // words need not be kept.
    if (list.Count == 0 && !entry.empty()) unmatched.push_back(RestoreBlanks(entry));
  }
  if (list.Count > 0) unmatched.clear();
  options.ArchiveList.clear();
  options.TypedArchiveList.clear();
  const std::int32_t count = list.Count;
  if (FinishRecordStream(list)) {
    files.FoundFileListHandle = OpenRecordFile(files.FoundFileListName);
  } else {
    // A list that cannot be written whole (a full TEMP) finds no file, and
    // the run says why before it ends so; nothing of it stays behind.
    std::string reason = LastHostErrorText();
    DeleteHostFile(files.FoundFileListName);
    WriteFailureLine(TempUnwritableLine(reason));
  }
  // A list that cannot be written and opened finds no file.
  if (files.FoundFileListHandle <= 0) run.SearchFilesFailed = true;
  files.FoundFileCount = files.FoundFileListHandle > 0 ? count : 0;
}

void DeleteFoundFileList(FoundFileList& files) {
  if (files.FoundFileListName.empty()) return;
  if (files.FoundFileListHandle > 0) CloseRecordFile(files.FoundFileListHandle);
  files.FoundFileListHandle = -1;
  DeleteHostFile(files.FoundFileListName);
  files.FoundFileListName.clear();
}

}  // namespace tav
