// The break key of a windowed program, which has no console to send it
// control events: Ctrl-Break (VK_CANCEL) read from the keyboard. Windows only.
#pragma once

namespace tav {

// The key's entry in the keyboard state table cleared, so that a press
// before now does not count.
void ClearWindowBreakKey();
// True when Ctrl-Break was pressed since the previous query; whether it is
// down at this moment does not count.
bool WindowBreakKeyPressed();

}  // namespace tav
