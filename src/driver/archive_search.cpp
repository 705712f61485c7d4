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

// Takes the text before the first "," off list (all of it when there is none).
Text TakeEntry(Text& list) {
  std::string_view all = list.View();
  std::size_t comma = all.find(',');
  Text entry = comma == std::string_view::npos ? all : all.substr(0, comma);
  list = comma == std::string_view::npos ? std::string_view() : all.substr(comma + 1);
  return entry;
}

// The search text for one entry: the empty entry is every file. An entry
// without a dot is a directory only when one of that name exists: names
// without an extension ("download", "back*", "*") are files and masks too.
Text SearchMaskFor(Text entry) {
  entry = RestoreBlanks(entry);
  if (entry.Empty()) return Text("*.*");
  if (entry.View().find('.') == std::string_view::npos && HostDirectoryExists(entry.View())) {
    if (!IsPathSeparator(entry.View().back())) entry += kPathSeparator;
    entry += "*.*";
  }
  return entry;
}

// Writes the entries of one search text; false once the list is full.
bool ListMatches(const Text& mask) {
  DirectorySearch search;
  FoundEntry found;
  bool more = FindFirstEntry(mask.View(), kSearchAttributes, search, found);
  // The host's spelling of the directory; the current one when none is named.
  // One longer than the record holds would be cut into another directory:
  // the current one then stays unnamed (the scripts run in it), and the
  // files of a named one are not taken.
  std::string whole = search.Directory.empty() ? CurrentHostDirectory() : search.Directory;
  if (whole.size() > static_cast<std::size_t>(Text::kMaximum)) {
    if (!search.Directory.empty()) return true;
    whole.clear();
  }
  Text directory(whole);
  // A name that no script line could carry is named, never passed over
  // in silence.
  for (const std::string& name : search.Skipped)
    WriteTextLine(std::string(FailurePrefix) + "skipped, its name holds a line break or control character: " +
                  ConsoleText(search.Directory + name));
  for (; more; more = FindNextEntry(search, found)) {
    if (whole + found.Name.Str() == FoundFileListName) continue;
    // Only real files are archives: identifying a FIFO would wait for a
    // writer for ever.
    if (found.SpecialFile) continue;
    if (HoldsKeywordMarker(found.Name)) continue;
    if (FoundFileCount >= MaxFoundFiles) return false;
    FoundFileRecord& record = FoundFileRecords.emplace_back();
    record.Name = found.Name;
    record.Attributes = found.Attributes;
    // The record holds 32 bits; a larger file shows the largest size rather
    // than a wrapped one.
    record.Size = static_cast<std::int32_t>(
        std::min<std::int64_t>(found.Size, std::numeric_limits<std::int32_t>::max()));
    record.HostSize = found.Size;
    record.Time = found.Time;
    record.Directory = directory;
    ++FoundFileCount;
  }
  return true;
}

// The list file, header and records, complete before anything reads it;
// then its handle, open to the end of the run.
void WriteFoundFileList() {
  auto encode = [](std::int32_t n, std::uint8_t* bytes) {
    EncodeFoundFileRecord(FoundFileRecords[static_cast<std::size_t>(n - 1)], bytes);
  };
  if (WriteRecordFile(FoundFileListName, kFoundFileRecordSize, FoundFileCount, encode))
    FoundFileListHandle = OpenRecordFile(FoundFileListName);
}

}  // namespace

void SearchArchives() {
  FoundFileCount = 0;
  FoundFileRecords.clear();
  // Room for a full list at once: the records are large, and a list that
  // grows would copy them again at every step. Untouched room costs no
  // memory.
  FoundFileRecords.reserve(static_cast<std::size_t>(MaxFoundFiles));
  FoundFileListName = TempDir + TimeStamp8().Str() + ".$FC";
  // The records are gathered in memory and the file written once they are
  // all known. The typed words are looked up; the upper-cased list is
  // consumed beside them, entry for entry.
  const bool typed = !Options.TypedArchiveList.Empty();
  bool full = false;
  // The copy of standard input comes first, where "-" stood. The run's
  // directory is one the record can hold, or the copy is not taken.
  if (!StandardInputCopy.empty() && StandardInputCopy.size() <= static_cast<std::size_t>(Text::kMaximum))
    full = !ListMatches(Text(StandardInputCopy));
  while (!full && !Options.ArchiveList.Empty()) {
    Text entry = TakeEntry(Options.ArchiveList);
    if (typed) entry = TakeEntry(Options.TypedArchiveList);
    full = !ListMatches(SearchMaskFor(entry));
  }
  if (!full) Options.TypedArchiveList = Text();
  WriteFoundFileList();
  // A list that cannot be written and opened finds no file.
  if (FoundFileListHandle <= 0) {
    FoundFileCount = 0;
    FoundFileRecords.clear();
  }
}

void DeleteFoundFileList() {
  if (FoundFileListName.empty()) return;
  if (FoundFileListHandle > 0) CloseRecordFile(FoundFileListHandle);
  FoundFileListHandle = -1;
  FoundFileRecords.clear();
  DeleteHostFile(FoundFileListName);
  FoundFileListName.clear();
}

}  // namespace tav
