#include "run/termination.h"

#include <cstdlib>

#include "platform/termination_signals.h"
#include "run/break_keys.h"
#include "run/edition_hooks.h"
#include "run/run.h"

namespace tav {

std::string_view FailurePrefix = kFailurePrefix;
std::string_view SuccessPrefix = kSuccessPrefix;

namespace {

Run* endedRun = nullptr;

[[noreturn]] void End(int code, const std::string_view* message) {
  if (RunEnd end = InstalledEditionHooks().End; end != nullptr) {
    if (endedRun != nullptr) {
      end(*endedRun, code, message);
    } else {
      Run none;
      end(none, code, message);
    }
  }
  // No edition took over the end, or its end came back: either is a fault
  // of the program, never a result a caller could take for the run's.
  std::abort();
}

}  // namespace

void EndsRun(Run& run) { endedRun = &run; }

EndOfProgramHook EndOfProgram = nullptr;

void RunEndOfProgramChain() {
  while (EndOfProgram != nullptr) {
    EndOfProgramHook hook = EndOfProgram;
    EndOfProgram = nullptr;  // a hook that puts nothing back ends the chain
    hook();
  }
}

void Terminate(int code) { End(code, nullptr); }

void TerminateWithMessage(int code, std::string_view message) { End(code, &message); }

namespace {
int endingSignal = 0;
void EndByTheSignal() { EndBySignal(endingSignal); }
}  // namespace

void EndRunIfSignalled() {
  endingSignal = TerminationSignal();
  if (endingSignal == 0) return;
  // The edition's end leaves by exit; what exit runs last turns that into
  // the signal's own end.
  std::atexit(EndByTheSignal);
  TerminateWithMessage(128 + endingSignal, "");
}

void EndRunIfInterrupted() {
  EndRunIfSignalled();
  if (BreakPressed()) Terminate(kTerminateAborted);
}

}  // namespace tav
