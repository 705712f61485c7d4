#include <cstdint>

#include "identify/identification.h"
#include "run/found_file_list.h"
#include "run/termination.h"
#include "store/record_file.h"

namespace tav {

FoundFileRecord CurrentFileRecord;

std::int16_t IdentifyFile(std::int32_t n) {
  // A file that is not opened has no layout; the report must not show the
  // previous file's.
  ClearIdentificationResults();
  if (n > FoundFileCount) return -1;
  EndRunIfInterrupted();
  // The list is read record by record from its file, never held whole.
  std::uint8_t bytes[kFoundFileRecordSize] = {};
  if (n < 1 || !ReadRecord(FoundFileListHandle, n, bytes)) {
    CurrentFilePath.clear();
    CurrentFileSize = 0;
    return 0;
  }
  CurrentFileRecord = DecodeFoundFileRecord(bytes);
  // Each part is held whole by the record (the search records no directory
  // that it would have to cut), so the path is the file's own.
  CurrentFilePath = CurrentFileRecord.Directory.Str() + CurrentFileRecord.Name.Str();
  CurrentFileSize = CurrentFileRecord.HostSize;
  // Opened for reading only, so the attributes need no change.
  return IdentifyPath(CurrentFilePath, CurrentFileSize);
}

}  // namespace tav
