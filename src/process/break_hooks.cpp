/*
 * Passes the break hooks straight to the platform's break signals; BreakFlag gives BreakPressed's
 * answer as 0 or 1.
 */
#include "platform/break_signals.h"
#include "process/program_runner.h"

namespace tav {

void InstallBreakHooks() { InstallBreakSignals(); }
void RemoveBreakHooks() { RestoreBreakSignals(); }
bool BreakPressed() { return BreakSignalled(); }
std::uint8_t BreakFlag() { return BreakSignalled() ? 1 : 0; }

}  // namespace tav
