// IdentifyFile and what it finds out about a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run/found_file_list.h"
#include "run/found_file_record.h"
#include "identify/probed_file.h"
#include "store/compiled_configuration.h"
#include "store/configuration_records.h"
#include "text/counted_string.h"

namespace tav {

// What the identification found out about one file: the type that matched
// and what the report and the script take from the file. A fresh one is a
// file that nothing matched and that has no layout.
struct Identification {
  // The FileTypeNumber of the first identifier whose tests all pass; 0 when
  // none does or the file cannot be opened, -1 for a number beyond the
  // found-file list.
  std::int16_t FileTypeNumber = 0;
  FoundFileRecord CurrentFileRecord;  // record n of the found-file list
  // Directory + Name of the found file, whole: each of the two holds up to
  // 255 characters, and the path cut would name another file.
  std::string CurrentFilePath;
  std::int64_t CurrentFileSize = 0;  // the real size, also past 2 GiB
  Text TypeName = "???";
  Text SubversionInfo = "unknown";
  FileTypeRecord CurrentType;  // the matched type
  // The executable layout of CurrentFilePath, measured from the head that
  // the identification read (not executable when the file did not open).
  ExecutableLayout CurrentLayout;
};

// Identifies found file n. Ends the run with code 77 on a user break.
// fastFlag (option F) passes over the types that are not extracted.
Identification IdentifyFile(const LoadedConfiguration& configuration, const FoundFileList& found, std::int32_t n,
                            bool fastFlag);

// The identifiers tried on one file of the given (recorded) size. The file
// is opened for reading only and its attributes are left alone.
Identification IdentifyPath(const LoadedConfiguration& configuration, std::string path, std::int64_t size,
                            bool fastFlag);
// The same for the file that file.CurrentFilePath names, of the recorded
// size file.CurrentFileSize, filling in file (a fresh one) in place.
void IdentifyNamedFile(const LoadedConfiguration& configuration, Identification& file, bool fastFlag);

}  // namespace tav
