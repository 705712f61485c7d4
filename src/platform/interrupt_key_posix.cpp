// POSIX implementation of the interpreter's Ctrl-C watch.
#include "platform/interrupt_key.h"

#include <signal.h>

namespace tav {
namespace {

volatile sig_atomic_t interruptPressed = 0;

void OnInterrupt(int) { interruptPressed = 1; }

void Handle(void (*handler)(int)) {
  struct sigaction sa{};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGQUIT, &sa, nullptr);
}

}  // namespace

void WatchInterruptKey() {
  interruptPressed = 0;
  Handle(OnInterrupt);
}

void StopWatchingInterruptKey() {
  Handle(SIG_DFL);
  interruptPressed = 0;
}

bool TakeInterruptKey() {
  bool pressed = interruptPressed != 0;
  interruptPressed = 0;
  return pressed;
}

}  // namespace tav
