// The host's break keys: SIGINT (Ctrl-C) and SIGQUIT (Ctrl-\, the host's
// Ctrl-Break) only raise a flag while the hooks are installed.
#pragma once

namespace tav {

void InstallBreakSignals();   // saves the earlier handling, clears the flag
void RestoreBreakSignals();   // gives the earlier handling back, clears the flag
bool BreakSignalled();
// Raises the flag as a break key does: a child that the user broke.
void NoteBreak();

// While a child runs, the signals are ignored by us and reach the child;
// Resume gives back the handling Ignore found, hooks installed or not.
void IgnoreBreakSignals();
void ResumeBreakSignals();

// Tests press the break key: the signal sent to ourselves on POSIX; on
// Windows, where a console event cannot be aimed at one program, what its
// delivery does.
void PressBreakKeyForTests();

}  // namespace tav
