// POSIX implementation of the interpreter's Ctrl-C watch.
#include "platform/interrupt_key.h"

#include <poll.h>
#include <signal.h>

#include <cerrno>

#include "platform/console.h"
#include "platform/termination_signals.h"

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

bool WaitForInputUnlessInterrupted(HostFile file) {
  FlushConsole();  // the prompt is out before the wait
  // The keys are held back while the flag is looked at and let through only
  // inside the wait itself: none can come between the look and the wait.
  sigset_t keys, before;
  sigemptyset(&keys);
  sigaddset(&keys, SIGINT);
  sigaddset(&keys, SIGQUIT);
  sigprocmask(SIG_BLOCK, &keys, &before);
  while (interruptPressed == 0) {
    pollfd p{file.Handle, POLLIN, 0};
    if (ppoll(&p, 1, nullptr, &before) >= 0 || errno != EINTR) break;
  }
  // A key held back since the wait ended (it also empties the terminal's
  // line) comes in now: looked at after that, not before.
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return interruptPressed == 0;
}

void EndByInterruptKey() {
  FlushConsole();  // the signal ends us without the clean-up at exit
  EndBySignal(SIGINT);
}

}  // namespace tav
