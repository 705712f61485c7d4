// The keyboard buffer that DOS programs read their keys from. On POSIX it is
// the input queue of the controlling terminal: what is stored there is read
// by the next program as if it had been typed.
#pragma once

namespace tav {

// Discards every key that waits to be read.
void EmptyKeyboardBuffer();

// Offers one key with the given character code. False when it was not taken
// (no controlling terminal, or the host refuses to store keys); the caller
// goes on, as with a full BIOS buffer.
bool StoreKeystroke(unsigned char characterCode);

}  // namespace tav
