// The numbered found-file list that the archive search fills and the rest
// of the run addresses by number 1..FoundFileCount.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "run/found_file_record.h"
#include "text/counted_string.h"

namespace tav {

inline constexpr std::int16_t MaxFoundFiles = 512;

extern std::int16_t FoundFileCount;
// The record file of the list, open from the search to Terminate; > 0 when open.
extern int FoundFileListHandle;
// TempDir + TimeStamp8 + ".$FC"; empty until the list is created. Whole,
// as TempDir is.
extern std::string FoundFileListName;
// The records of the list as the search found them, kept for the run:
// record n is FoundFileRecords[n - 1]. The file holds the same records,
// written in one piece when the search ends.
extern std::vector<FoundFileRecord> FoundFileRecords;

}  // namespace tav
