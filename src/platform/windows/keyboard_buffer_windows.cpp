// The keyboard buffer as the console's input buffer: FlushConsoleInputBuffer
// empties it, WriteConsoleInput stores a key press and its release. Without
// a console the keys are lost without a message.
#include "platform/keyboard_buffer.h"

#include <windows.h>

#include "platform/windows/wide_names.h"

namespace tav {
namespace {

// Opened once; nullptr when there is no console.
HANDLE ConsoleInput() {
  static HANDLE input = [] {
    HANDLE h = CreateFileU("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    return h == INVALID_HANDLE_VALUE ? nullptr : h;
  }();
  return input;
}

}  // namespace

void EmptyKeyboardBuffer() {
  if (HANDLE h = ConsoleInput()) FlushConsoleInputBuffer(h);
}

bool StoreKeystroke(unsigned char characterCode) {
  HANDLE h = ConsoleInput();
  if (!h) return false;
  INPUT_RECORD records[2] = {};
  for (int i = 0; i < 2; ++i) {
    records[i].EventType = KEY_EVENT;
    KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
    key.bKeyDown = i == 0;
    key.wRepeatCount = 1;
    key.uChar.AsciiChar = static_cast<CHAR>(characterCode);
    SHORT scan = VkKeyScanA(static_cast<CHAR>(characterCode));
    key.wVirtualKeyCode = scan == -1 ? 0 : static_cast<WORD>(scan & 0xFF);
    key.wVirtualScanCode = static_cast<WORD>(MapVirtualKeyA(key.wVirtualKeyCode, MAPVK_VK_TO_VSC));
  }
  DWORD written = 0;
  return WriteConsoleInputA(h, records, 2, &written) && written == 2;
}

}  // namespace tav
