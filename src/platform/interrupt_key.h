// Ctrl-C as a command interpreter sees it. Unlike the break hooks of
// break_signals.h, the watch stays armed while a child program runs (the
// child gets the default handling and acts on the key as it likes), so that
// afterwards the interpreter knows the key was pressed, whether the program
// died of it, caught it or ignored it.
#pragma once

#include "platform/file_io.h"

namespace tav {

// From now on SIGINT and SIGQUIT only set the flag; a blocking read of
// ours returns on them.
void WatchInterruptKey();
void StopWatchingInterruptKey();  // the default handling back, flag cleared

// True when the key was pressed since the last call; clears the flag.
bool TakeInterruptKey();

// Waits until file has input (or its end) to read, unless the key is or
// gets pressed: false then, with the flag left for TakeInterruptKey. A key
// pressed just before the wait counts, so it is never lost to a read that
// blocks for a whole line.
bool WaitForInputUnlessInterrupted(HostFile file);

// Ends the program as the key does by default, so that whoever started it
// sees that the user broke it.
[[noreturn]] void EndByInterruptKey();

}  // namespace tav
