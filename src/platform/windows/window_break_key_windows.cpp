/*
 * Clears Ctrl+Break (VK_CANCEL) in the calling thread's key state table, and tests it through
 * GetAsyncKeyState's "pressed since" bit.
 */
#include "platform/window_break_key.h"

#include "platform/windows/windows_internal.h"

namespace tav {

void ClearWindowBreakKey() {
  BYTE state[256];
  if (!GetKeyboardState(state)) return;
  state[VK_CANCEL] = 0;
  SetKeyboardState(state);
}

bool WindowBreakKeyPressed() { return (GetAsyncKeyState(VK_CANCEL) & 1) != 0; }

}  // namespace tav
