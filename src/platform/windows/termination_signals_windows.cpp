// Windows implementation of the termination signals: a closed console
// window, a logoff or a shutdown reach a console program as control
// events, noted here as SIGHUP (1) and SIGTERM (15) would be on POSIX; the
// child that runs shares the console and gets the same event.
#include "platform/termination_signals.h"

#include <windows.h>

namespace tav {
namespace {

constexpr int kClosedConsole = 1;
constexpr int kClosedOutput = 13;
constexpr int kEndOfSession = 15;

volatile LONG terminationSignal = 0;

BOOL WINAPI OnTermination(DWORD event) {
  int noted = event == CTRL_CLOSE_EVENT ? kClosedConsole
              : event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT ? kEndOfSession
                                                                          : 0;
  if (noted == 0) return FALSE;
  InterlockedCompareExchange(&terminationSignal, noted, 0);
  // Windows ends the program once the handler returns: the run has a moment
  // for its clean-up, which the main thread does at its next check.
  Sleep(2000);
  return TRUE;
}

}  // namespace

void InstallTerminationSignals() { SetConsoleCtrlHandler(OnTermination, TRUE); }

int TerminationSignal() { return static_cast<int>(terminationSignal); }

void NoteClosedOutput() { InterlockedCompareExchange(&terminationSignal, kClosedOutput, 0); }

void EndBySignal(int signalNumber) { ExitProcess(static_cast<UINT>(128 + signalNumber)); }

void NoteRunningChild(int) {}

}  // namespace tav
