// The archive search: turns ArchiveList into the numbered found-file list.
#pragma once

#include "run/found_file_list.h"

namespace tav {

// Consumes ArchiveList (empty afterwards). Never fails: problems only leave
// fewer files.
void SearchArchives();

// The end of the run: closes the list and deletes its file, whatever the
// termination code.
void DeleteFoundFileList();

}  // namespace tav
