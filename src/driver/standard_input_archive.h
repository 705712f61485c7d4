// tav -: the archive comes on standard input. It is copied into a private
// file of the run's directory for temporary files, which the search then
// takes as any archive; the reports call it "standard input".
#pragma once

#include <string>
#include <string_view>

#include "identify/identification.h"
#include "run/run.h"

namespace tav {

// The copy's path while it exists, else empty.
extern std::string StandardInputCopy;

// Copies all of standard input into TempDir + "stdin" (mode 0600). A
// terminal on standard input ends the run with code 2; a copy that cannot
// be written whole (a full TEMP) or read ends it with code 3, the copy
// removed. A signal that asks the run to end while it waits ends it too.
void CopyStandardInput(Run& run);

// Before the action runs on the copy, once it is identified: the copy
// takes the extension its type requires ("stdin.arj"), as some unarchivers
// (arj, unace) add their own to a name without one. A single-file
// compressor's copy keeps the name "stdin", after which its one file is
// named.
void NameStandardInputCopyForType(Identification& file, const LoadedConfiguration& configuration);

// The end of the run: the copy goes.
void RemoveStandardInputCopy();

// The name a report gives path: "standard input" for the copy.
std::string_view ShownArchivePath(std::string_view path);

}  // namespace tav
