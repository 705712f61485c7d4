#include "store/byte_scrambler.h"

namespace tav {

ByteScramblerState ByteScrambler;

void SetKey(std::uint8_t key, std::uint8_t step) {
  ByteScrambler.Key = key;
  ByteScrambler.Step = step;
}

void ResetKey() { SetKey(kDefaultKey, kDefaultStep); }

// The key runs in a register: a store through the buffer could otherwise
// change it, as far as the compiler knows, and it would be read back from
// memory for every byte.
void Scramble(void* buffer, std::uint16_t length) {
  auto* p = static_cast<std::uint8_t*>(buffer);
  std::uint8_t key = ByteScrambler.Key;
  const std::uint8_t step = ByteScrambler.Step;
  for (std::uint16_t i = 0; i < length; ++i) {
    key = static_cast<std::uint8_t>(key - step);
    p[i] = static_cast<std::uint8_t>(p[i] - key);
  }
  ByteScrambler.Key = key;
}

void Unscramble(void* buffer, std::uint16_t length) {
  auto* p = static_cast<std::uint8_t*>(buffer);
  std::uint8_t key = ByteScrambler.Key;
  const std::uint8_t step = ByteScrambler.Step;
  for (std::uint16_t i = 0; i < length; ++i) {
    key = static_cast<std::uint8_t>(key - step);
    p[i] = static_cast<std::uint8_t>(p[i] + key);
  }
  ByteScrambler.Key = key;
}

}  // namespace tav
