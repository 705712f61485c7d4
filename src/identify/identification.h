// IdentifyFile and what it publishes about the file it handled last.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run/found_file_record.h"
#include "identify/probed_file.h"
#include "store/configuration_records.h"
#include "text/counted_string.h"

namespace tav {

extern FoundFileRecord CurrentFileRecord;  // record n of the found-file list
// Directory + Name of the found file, whole: each of the two holds up to
// 255 characters, and the path cut would name another file.
extern std::string CurrentFilePath;
extern std::int64_t CurrentFileSize;  // the real size, also past 2 GiB
extern Text TypeName;                // "???" when nothing matched
extern Text SubversionInfo;          // "unknown" when nothing matched
extern FileTypeRecord CurrentType;   // the matched type; kept when none matched
// The executable layout of CurrentFilePath, measured from the head that the
// identification read (not executable when the file did not open).
extern ExecutableLayout CurrentLayout;

// The results of a file that nothing matched and that has no layout.
void ClearIdentificationResults();

// Identifies found file n: the FileTypeNumber of the first identifier whose
// tests all pass, 0 when none does or the file cannot be opened, -1 when n
// is beyond FoundFileCount. Ends the run with code 77 on a user break.
std::int16_t IdentifyFile(std::int32_t n);

// The identifiers tried on one file of the given (recorded) size, with the
// results published as by IdentifyFile. The file is opened for reading
// only and its attributes are left alone.
std::int16_t IdentifyPath(std::string_view path, std::int64_t size);
inline std::int16_t IdentifyPath(const Text& path, std::int64_t size) { return IdentifyPath(path.View(), size); }
inline std::int16_t IdentifyPath(const std::string& path, std::int64_t size) {
  return IdentifyPath(std::string_view(path), size);
}

}  // namespace tav
