#include "run/break_keys.h"

#include "platform/break_signals.h"

namespace tav {
namespace {

BreakKeys keys{InstallBreakSignals, RestoreBreakSignals, BreakSignalled};

}  // namespace

void UseBreakKeys(const BreakKeys& edition) { keys = edition; }

void InstallBreakHooks() { keys.Install(); }
void RemoveBreakHooks() { keys.Remove(); }
bool BreakPressed() { return keys.Pressed(); }
std::uint8_t BreakFlag() { return BreakSignalled() ? 1 : 0; }

}  // namespace tav
