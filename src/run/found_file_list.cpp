/*
 * Defines the found-file list's globals, starting empty with no file open.
 */
#include "run/found_file_list.h"

namespace tav {

std::int32_t FoundFileCount = 0;
int FoundFileListHandle = -1;
std::string FoundFileListName;

}  // namespace tav
