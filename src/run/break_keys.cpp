#include "run/break_keys.h"

#include "platform/break_signals.h"
#include "run/edition_hooks.h"

namespace tav {
namespace {

constexpr BreakKeys kHostKeys{InstallBreakSignals, RestoreBreakSignals, BreakSignalled};

const BreakKeys& Keys() {
  const BreakKeys& edition = InstalledEditionHooks().Break;
  return edition.Pressed != nullptr ? edition : kHostKeys;
}

}  // namespace

void InstallBreakHooks() { Keys().Install(); }
void RemoveBreakHooks() { Keys().Remove(); }
bool BreakPressed() { return Keys().Pressed(); }
std::uint8_t BreakFlag() { return BreakSignalled() ? 1 : 0; }

}  // namespace tav
