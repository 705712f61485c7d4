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

// For a command interpreter that does the work of a program of its own in
// its own process, where that program would end by a termination signal
// only once it has put its files in place: until the release, SIGTERM and
// SIGHUP are handled as InstallTerminationSignals handles them (noted, sent
// on to the running child; TerminationSignal is 0 at the start), unless the
// interpreter ignores them, and SIGPIPE is ignored. POSIX hosts, one hold at
// a time.
void HoldTerminationSignals();

// Gives back the handling that the hold found; a termination signal noted
// meanwhile is then raised again, for that handling to act on (the
// interpreter's own removes its block file and ends by it). Returns the
// signal noted when we still run after that (it stood for a closed
// output), else 0.
int ReleaseTerminationSignals();

}  // namespace tav
