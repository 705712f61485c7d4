// The host's ways of ending a run from outside: SIGTERM and SIGHUP (a
// killed session, a closed terminal) and a standard output whose reader
// went away (tav piped into head). None of them may leave the run's files
// behind, its password script among them, or its child running on.
#pragma once

namespace tav {

// From now on SIGTERM and SIGHUP only note the signal, and send it on to
// the child that runs at the time; SIGPIPE is ignored, so that a write to a
// closed output fails instead of ending the program on the spot.
void InstallTerminationSignals();

// The signal that asks the run to end (SIGTERM, SIGHUP, or SIGPIPE for a
// closed standard output); 0 while none came.
int TerminationSignal();

// A write to standard output found its reader gone.
void NoteClosedOutput();

// Ends the program by the signal, with its default action, as the caller
// of a program that a signal ends expects; never returns.
[[noreturn]] void EndBySignal(int signalNumber);

// For the child runner: the child that the signals are sent on to (-1 for
// none). A signal that came before the child was noted reaches it at once.
void NoteRunningChild(int processId);

// Sends the signal on to the child noted as running, when there is one;
// safe inside a signal handler of another kind (the interpreter's, which
// ends at once).
void SignalRunningChild(int signalNumber);

}  // namespace tav
