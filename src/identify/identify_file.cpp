#include <cstdint>

#include "identify/identification.h"
#include "process/program_runner.h"
#include "run/found_file_list.h"
#include "run/termination.h"
#include "store/record_file.h"

namespace tav {

FoundFileRecord CurrentFileRecord;

std::int16_t IdentifyFile(std::int16_t n) {
  // A file that is not opened has no layout; the report must not show the
  // previous file's.
  ClearIdentificationResults();
  if (n > FoundFileCount) return -1;
  if (BreakPressed()) Terminate(kTerminateAborted);
  static std::uint8_t bytes[kFoundFileRecordSize];
  if (!ReadRecord(FoundFileListHandle, n, bytes)) {
    CurrentFilePath.Clear();
    CurrentFileSize = 0;
    return 0;
  }
  CurrentFileRecord = DecodeFoundFileRecord(bytes);
  CurrentFilePath = CurrentFileRecord.Directory + CurrentFileRecord.Name;
  CurrentFileSize = CurrentFileRecord.Size;
  // A path longer than a text holds would, cut, name another file: such a
  // file is handled as one that cannot be opened.
  if (CurrentFileRecord.Directory.Length() + CurrentFileRecord.Name.Length() > Text::kMaximum) return 0;
  // Opened for reading only, so the attributes need no change.
  return IdentifyPath(CurrentFilePath, CurrentFileSize);
}

}  // namespace tav
