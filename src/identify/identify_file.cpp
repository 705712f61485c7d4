#include <cstdint>

#include "identify/identification.h"
#include "run/found_file_list.h"
#include "run/termination.h"

namespace tav {

Identification IdentifyFile(std::int16_t n) {
  if (n > FoundFileCount) {
    Identification beyond;
    beyond.FileTypeNumber = -1;
    return beyond;
  }
  EndRunIfInterrupted();
  // A file that is not opened has no layout; the report must not show the
  // previous file's.
  if (n < 1 || static_cast<std::size_t>(n) > FoundFileRecords.size()) return Identification();
  const FoundFileRecord& record = FoundFileRecords[static_cast<std::size_t>(n - 1)];
  // Each part is held whole by the record (the search records no directory
  // that it would have to cut), so the path is the file's own. Opened for
  // reading only, so the attributes need no change.
  Identification file = IdentifyPath(record.Directory.Str() + record.Name.Str(), record.HostSize);
  file.CurrentFileRecord = record;
  return file;
}

}  // namespace tav
