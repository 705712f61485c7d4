/*
 * Starts the found-file list empty, its handle at -1 for not open.
 */
#include "run/found_file_list.h"

namespace tav {

std::int16_t FoundFileCount = 0;
int FoundFileListHandle = -1;
std::string FoundFileListName;
std::vector<FoundFileRecord> FoundFileRecords;

}  // namespace tav
