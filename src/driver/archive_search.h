// The archive search: turns ArchiveList into the numbered found-file list.
#pragma once

#include <string>
#include <vector>

#include "run/found_file_list.h"
#include "run/run.h"

namespace tav {

// Consumes the run's ArchiveList and TypedArchiveList (empty afterwards)
// into its FoundFiles and UnmatchedArchiveWords. Never fails: problems only
// leave fewer files (and a list that could not be written, SearchFilesFailed).
void SearchArchives(Run& run);

// The end of the run: closes the list and deletes its file, whatever the
// termination code.
void DeleteFoundFileList(FoundFileList& found);

}  // namespace tav
