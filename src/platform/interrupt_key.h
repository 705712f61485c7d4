// Ctrl-C as a command interpreter sees it. Unlike the break hooks of
// break_signals.h, the watch stays armed while a child program runs (the
// child gets the default handling and acts on the key as it likes), so that
// afterwards the interpreter knows the key was pressed, whether the program
// died of it, caught it or ignored it.
#pragma once

namespace tav {

// From now on SIGINT and SIGQUIT only set the flag; a blocking read of
// ours returns on them.
void WatchInterruptKey();
void StopWatchingInterruptKey();  // the default handling back, flag cleared

// True when the key was pressed since the last call; clears the flag.
bool TakeInterruptKey();

}  // namespace tav
