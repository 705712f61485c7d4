// Reading and writing standard input and output (kStandardInput and
// kStandardOutput of file_io.h) for filters that must see every input or
// output error (console.h drops them, as the main program's messages may).
#pragma once

#include "platform/file_io.h"

namespace tav {

// One read: what the file has now, at least one byte unless it is at its
// end, at most count. 0 at the end, -1 on an error (see LastDosError). A
// filter in a pipe thus passes each line on as soon as it has it.
long ReadAvailable(HostFile file, void* buffer, long count);

// A reader that goes away becomes a write error (DOS error 101) instead of
// ending the program by a signal.
void ReportBrokenPipes();

}  // namespace tav
