#include <cstdint>

#include "driver/archive_search.h"
#include "driver/termination.h"
#include "identify/identification.h"
#include "process/program_runner.h"
#include "store/record_file.h"

namespace tav {

FoundFileRecord CurrentFileRecord;

std::int16_t IdentifyFile(std::int16_t n) {
  TypeName = "???";
  SubversionInfo = "unknown";
  if (n > FoundFileCount) return -1;
  if (BreakPressed()) Terminate(kTerminateAborted);
  static std::uint8_t bytes[kFoundFileRecordSize];
  if (!ReadRecord(FoundFileListHandle, n, bytes)) return 0;
  CurrentFileRecord = DecodeFoundFileRecord(bytes);
  CurrentFilePath = CurrentFileRecord.Directory + CurrentFileRecord.Name;
  CurrentFileSize = CurrentFileRecord.Size;
  // Opened for reading only, so the attributes need no change.
  return IdentifyPath(CurrentFilePath, CurrentFileSize);
}

}  // namespace tav
