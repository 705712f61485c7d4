// The archive search: turns ArchiveList into the numbered found-file list.
#pragma once

#include <string>
#include <vector>

#include "run/found_file_list.h"
#include "run/run_options.h"

namespace tav {

// Consumes the options' ArchiveList and TypedArchiveList (empty
// afterwards) into found. Never fails: problems only leave fewer files.
void SearchArchives(RunOptions& options, FoundFileList& found);

// The archive words of the last search that matched no file, as typed, in
// their order: a run that finds nothing names them.
extern std::vector<std::string> UnmatchedArchiveWords;

// The end of the run: closes the list and deletes its file, whatever the
// termination code.
void DeleteFoundFileList(FoundFileList& found);

}  // namespace tav
