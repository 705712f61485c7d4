// IdentifyFile and what it publishes about the file it handled last.
#pragma once

#include <cstdint>

#include "run/found_file_record.h"
#include "identify/probed_file.h"
#include "store/configuration_records.h"
#include "text/counted_string.h"

namespace tav {

extern FoundFileRecord CurrentFileRecord;  // record n of the found-file list
extern Text CurrentFilePath;         // Directory + Name of the found file
extern std::int32_t CurrentFileSize;
extern Text TypeName;                // "???" when nothing matched
extern Text SubversionInfo;          // "unknown" when nothing matched
extern FileTypeRecord CurrentType;   // the matched type; kept when none matched
// The executable layout of CurrentFilePath, measured from the head that the
// identification read (not executable when the file did not open).
extern ExecutableLayout CurrentLayout;

// How a matched identifier's description becomes SubversionInfo; set by the
// editions that show subversion information (ExpandDescription). While it
// is null, SubversionInfo keeps "unknown" and no description is expanded.
extern Text (*DescribeMatch)(const Text& description);

// The results of a file that nothing matched and that has no layout.
void ClearIdentificationResults();

// Identifies found file n: the FileTypeNumber of the first identifier whose
// tests all pass, 0 when none does or the file cannot be opened, -1 when n
// is beyond FoundFileCount. Ends the run with code 77 on a user break.
std::int16_t IdentifyFile(std::int16_t n);

// The identifiers tried on one file of the given (recorded) size, with the
// results published as by IdentifyFile. The file is opened for reading
// only and its attributes are left alone.
std::int16_t IdentifyPath(const Text& path, std::int32_t size);

}  // namespace tav
