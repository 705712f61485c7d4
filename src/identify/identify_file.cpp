#include <cstdint>

#include "identify/identification.h"
#include "run/termination.h"
#include "store/record_file.h"

namespace tav {

Identification IdentifyFile(const LoadedConfiguration& configuration, const FoundFileList& found, std::int32_t n,
                            bool fastFlag) {
  // One result, filled in where it is returned.
  Identification file;
  if (n > found.FoundFileCount) {
    file.FileTypeNumber = -1;
    return file;
  }
  EndRunIfInterrupted();
  // A file that is not opened has no layout; the report must not show the
  // previous file's. The list is read record by record from its file,
  // never held whole.
  std::uint8_t bytes[kFoundFileRecordSize] = {};
  if (n < 1 || !ReadRecord(found.FoundFileListHandle, n, bytes)) return file;
  FoundFileRecord& record = file.CurrentFileRecord;
  DecodeFoundFileRecord(bytes, record);
  // Each part is held whole by the record (the search records no directory
  // that it would have to cut), so the path is the file's own. Opened for
  // reading only, so the attributes need no change.
  file.CurrentFilePath.reserve(static_cast<std::size_t>(record.Directory.Length() + record.Name.Length()));
  file.CurrentFilePath.append(record.Directory.View()).append(record.Name.View());
  file.CurrentFileSize = record.HostSize;
  IdentifyNamedFile(configuration, file, fastFlag);
  return file;
}

}  // namespace tav
