// The host's break keys on Windows: Ctrl-C and Ctrl-Break reach a console
// program as control events. While the hooks are installed they only raise
// the flag; while a child runs they are swallowed here and the child, which
// shares the console, gets them with its own handling.
#include "platform/break_signals.h"

#include <windows.h>

namespace tav {
namespace {

volatile LONG breakFlag = 0;
bool installed = false;
bool ignoring = false;

BOOL WINAPI OnBreak(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  InterlockedExchange(&breakFlag, 1);
  return TRUE;
}

BOOL WINAPI Swallow(DWORD event) { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT; }

}  // namespace

void InstallBreakSignals() {
  InterlockedExchange(&breakFlag, 0);
  if (!installed) SetConsoleCtrlHandler(OnBreak, TRUE);
  installed = true;
}

void RestoreBreakSignals() {
  if (installed) SetConsoleCtrlHandler(OnBreak, FALSE);
  installed = false;
  InterlockedExchange(&breakFlag, 0);
}

bool BreakSignalled() { return breakFlag != 0; }

void NoteBreak() { InterlockedExchange(&breakFlag, 1); }

void PressBreakKeyForTests() {
  if (ignoring) return;
  if (installed) OnBreak(CTRL_C_EVENT);
  else ExitProcess(STATUS_CONTROL_C_EXIT);  // the default handling ends the program
}

// The handler added last is asked first: Swallow takes the keys before
// OnBreak can see them. (SetConsoleCtrlHandler(NULL, TRUE) would be
// inherited by the child and take the key from it too.)
void IgnoreBreakSignals() {
  if (ignoring) return;
  SetConsoleCtrlHandler(Swallow, TRUE);
  ignoring = true;
}

void ResumeBreakSignals() {
  if (!ignoring) return;
  SetConsoleCtrlHandler(Swallow, FALSE);
  ignoring = false;
}

}  // namespace tav
