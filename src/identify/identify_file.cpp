#include <cstdint>
#include <string>
#include <utility>

#include "identify/identification.h"
#include "run/found_file_list.h"
#include "run/termination.h"
#include "store/record_file.h"

namespace tav {

Identification IdentifyFile(std::int32_t n, bool fastFlag) {
  if (n > FoundFileCount) {
    Identification beyond;
    beyond.FileTypeNumber = -1;
    return beyond;
  }
  EndRunIfInterrupted();
  // A file that is not opened has no layout; the report must not show the
  // previous file's. The list is read record by record from its file,
  // never held whole.
  std::uint8_t bytes[kFoundFileRecordSize] = {};
  if (n < 1 || !ReadRecord(FoundFileListHandle, n, bytes)) return Identification();
  const FoundFileRecord record = DecodeFoundFileRecord(bytes);
  // Each part is held whole by the record (the search records no directory
  // that it would have to cut), so the path is the file's own. Opened for
  // reading only, so the attributes need no change.
  std::string path;
  path.reserve(static_cast<std::size_t>(record.Directory.Length() + record.Name.Length()));
  path.append(record.Directory.View()).append(record.Name.View());
  Identification file = IdentifyPath(std::move(path), record.HostSize, fastFlag);
  file.CurrentFileRecord = record;
  return file;
}

}  // namespace tav
