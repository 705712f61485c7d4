// The tee filter's copying of text lines from one file to one or two others.
#pragma once

#include "platform/file_io.h"

namespace tav {

inline constexpr int kMaxTeeLine = 255;

// Copies the lines of input to output and, unless it is kNoHostFile, to
// copy. A line ends at CR, and an LF right after that CR belongs to the
// line end; any other LF is an ordinary character. The input ends at its
// physical end or at the first Ctrl-Z. Each line is cut to 255 characters
// and written with CR LF. Gives 0, or the DOS error number of the first
// read or write that failed, at which the copying stopped.
int CopyTextLines(HostFile input, HostFile output, HostFile copy);

}  // namespace tav
