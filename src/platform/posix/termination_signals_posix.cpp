// POSIX implementation of the termination signals.
#include "platform/termination_signals.h"

#include <signal.h>
#include <unistd.h>

#include "platform/posix/posix_internal.h"

namespace tav {
namespace {

volatile sig_atomic_t terminationSignal = 0;
volatile sig_atomic_t runningChild = -1;

struct sigaction heldTerm, heldHangUp, heldPipe;

void OnTermination(int signalNumber) {
  if (terminationSignal == 0) terminationSignal = signalNumber;
  SignalRunningChild(signalNumber);
}

}  // namespace

void SignalRunningChild(int signalNumber) {
  pid_t child = static_cast<pid_t>(runningChild);
  if (child > 0) kill(child, signalNumber);
}

void HoldTerminationSignals() {
  sigaction(SIGTERM, nullptr, &heldTerm);
  sigaction(SIGHUP, nullptr, &heldHangUp);
  sigaction(SIGPIPE, nullptr, &heldPipe);
  terminationSignal = 0;
  InstallTerminationSignals();
  // What the interpreter ignores reached that program only when it was
  // sent to it as well, and then it reaches the child here in the same way.
  if (heldTerm.sa_handler == SIG_IGN) signal(SIGTERM, SIG_IGN);
  if (heldHangUp.sa_handler == SIG_IGN) signal(SIGHUP, SIG_IGN);
}

int ReleaseTerminationSignals() {
  sigaction(SIGTERM, &heldTerm, nullptr);
  sigaction(SIGHUP, &heldHangUp, nullptr);
  sigaction(SIGPIPE, &heldPipe, nullptr);
  int noted = terminationSignal;
  terminationSignal = 0;
  if (noted == SIGTERM || noted == SIGHUP) raise(noted);
  return noted;
}

void InstallTerminationSignals() {
  struct sigaction sa{};
  sa.sa_handler = OnTermination;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocking call returns to the run's checks
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

int TerminationSignal() { return terminationSignal; }

void NoteClosedOutput() {
  if (terminationSignal == 0) terminationSignal = SIGPIPE;
}

void EndBySignal(int signalNumber) {
  ReapEndingCopy();  // as an end by exit does
  signal(signalNumber, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signalNumber);
  _exit(128 + signalNumber);  // not reached when the default action ends us
}

void NoteRunningChild(int processId) {
  runningChild = processId;
  int pending = terminationSignal;
  if (processId > 0 && pending != 0 && pending != SIGPIPE) kill(processId, pending);
}

}  // namespace tav
