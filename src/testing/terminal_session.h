// A pseudo-terminal made by a test, and programs run in a session of their
// own whose controlling terminal it is: what they store in its input queue,
// and what they write to it, can then be read back.
#pragma once

#include <string>

#include "testing/program_run.h"

namespace tavtest {

struct Terminal {
  int master = -1;
  int slave = -1;  // the test's own handle, not a controlling one
  std::string slaveName;
  Terminal() = default;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  ~Terminal();
};

// Raw: the keys come back as the bytes they were; otherwise the terminal
// keeps the line discipline a user's terminal has (CR read as LF, echo).
void OpenTerminal(Terminal& t, bool rawFlag = true);

// What can be read from fd now, without waiting.
std::string PendingInput(int fd);

// Typed input reaches the queue a little later than the write to the master.
void Type(Terminal& t, const std::string& keys);

// Runs the call (its input is not used: standard input, output and error
// are the terminal) in a new session whose controlling terminal is t; with
// an empty program the child only tries TIOCSTI itself. Gives the exit code.
int RunInSession(Terminal& t, const ProgramCall& call);

// False where the kernel refuses TIOCSTI (dev.tty.legacy_tiocsti=0 without
// privilege): keys are then lost, as the key stuffer is meant to lose them.
bool HostStoresKeys();

}  // namespace tavtest

#define SKIP_WITHOUT_TIOCSTI()                  \
  if (!::tavtest::HostStoresKeys()) GTEST_SKIP() \
      << "this host refuses TIOCSTI (dev.tty.legacy_tiocsti)"
