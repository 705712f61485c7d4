// The numbered found-file list that the archive search fills and the rest
// of the run addresses by number 1..FoundFileCount.
#pragma once

#include <cstdint>
#include <string>

#include "run/found_file_record.h"

namespace tav {

struct FoundFileList {
  // As many files as the search finds: the list lives in its file, written
  // and read in pieces, so its length costs no memory.
  std::int32_t FoundFileCount = 0;
  // The record file of the list, open from the search to Terminate; > 0 when open.
  int FoundFileListHandle = -1;
  // TempDir + TimeStamp8 + ".$FC"; empty until the list is created. Whole,
  // as TempDir is.
  std::string FoundFileListName;
};

}  // namespace tav
