#include "platform/break_signals.h"

#include <signal.h>

namespace tav {
namespace {

volatile sig_atomic_t breakFlag = 0;
bool installed = false;
struct sigaction savedInt;
struct sigaction savedQuit;
bool ignoring = false;
struct sigaction beforeIgnoreInt;
struct sigaction beforeIgnoreQuit;

void OnBreak(int) { breakFlag = 1; }

void SetHandler(void (*handler)(int)) {
  struct sigaction sa{};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocking read returns to the flag check
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGQUIT, &sa, nullptr);
}

}  // namespace

void InstallBreakSignals() {
  breakFlag = 0;
  if (!installed) {
    sigaction(SIGINT, nullptr, &savedInt);
    sigaction(SIGQUIT, nullptr, &savedQuit);
    installed = true;
  }
  SetHandler(OnBreak);
}

void RestoreBreakSignals() {
  if (installed) {
    sigaction(SIGINT, &savedInt, nullptr);
    sigaction(SIGQUIT, &savedQuit, nullptr);
    installed = false;
  }
  breakFlag = 0;
}

bool BreakSignalled() { return breakFlag != 0; }
void NoteBreak() { breakFlag = 1; }

void PressBreakKeyForTests() { raise(SIGINT); }

void IgnoreBreakSignals() {
  if (ignoring) return;
  sigaction(SIGINT, nullptr, &beforeIgnoreInt);
  sigaction(SIGQUIT, nullptr, &beforeIgnoreQuit);
  SetHandler(SIG_IGN);
  ignoring = true;
}

void ResumeBreakSignals() {
  if (!ignoring) return;
  sigaction(SIGINT, &beforeIgnoreInt, nullptr);
  sigaction(SIGQUIT, &beforeIgnoreQuit, nullptr);
  ignoring = false;
}

}  // namespace tav
