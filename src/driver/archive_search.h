// The archive search: turns ArchiveList into the numbered found-file list
// that the rest of the run addresses by number 1..FoundFileCount.
#pragma once

#include <cstdint>

#include "driver/found_file_record.h"
#include "text/counted_string.h"

namespace tav {

inline constexpr std::int16_t MaxFoundFiles = 512;

extern std::int16_t FoundFileCount;
// The record file of the list, open from the search to Terminate; > 0 when open.
extern int FoundFileListHandle;
// TempDir + TimeStamp8 + ".$FC"; empty until the list is created.
extern Text FoundFileListName;

// Consumes ArchiveList (empty afterwards). Never fails: problems only leave
// fewer files.
void SearchArchives();

// The end of the run: closes the list and deletes its file, whatever the
// termination code.
void DeleteFoundFileList();

}  // namespace tav
