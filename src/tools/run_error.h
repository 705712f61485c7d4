// The end of a helper program by an input or output error that it does not
// handle itself: one line with the DOS error number on standard output, and
// that number as the exit code.
#pragma once

namespace tav {

[[noreturn]] void EndWithRunError(int dosError);

}  // namespace tav
