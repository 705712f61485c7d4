// The break keys of a run: while the hooks are installed, Ctrl-Break and
// Ctrl-C only set a flag, which the run polls between its steps.
#pragma once

#include <cstdint>

namespace tav {

void InstallBreakHooks();  // clears the flag; the break keys only set it
void RemoveBreakHooks();   // the earlier handling back; clears the flag
bool BreakPressed();
// The three steps of a break key; an edition whose key is not the host's
// signal (the windowed one, which has no console) hands its own over in its
// EditionHooks.
struct BreakKeys {
  void (*Install)();
  void (*Remove)();
  bool (*Pressed)();
};
// The flag itself, 0 or 1.
std::uint8_t BreakFlag();

}  // namespace tav
