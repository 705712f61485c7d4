#include "store/byte_scrambler.h"

namespace tav {

ByteScramblerState ByteScrambler;

void SetKey(std::uint8_t key, std::uint8_t step) {
  ByteScrambler.Key = key;
  ByteScrambler.Step = step;
}

void ResetKey() { SetKey(kDefaultKey, kDefaultStep); }

void Scramble(void* buffer, std::uint16_t length) {
  auto* p = static_cast<std::uint8_t*>(buffer);
  for (std::uint16_t i = 0; i < length; ++i) {
    ByteScrambler.Key = static_cast<std::uint8_t>(ByteScrambler.Key - ByteScrambler.Step);
    p[i] = static_cast<std::uint8_t>(p[i] - ByteScrambler.Key);
  }
}

void Unscramble(void* buffer, std::uint16_t length) {
  auto* p = static_cast<std::uint8_t*>(buffer);
  for (std::uint16_t i = 0; i < length; ++i) {
    ByteScrambler.Key = static_cast<std::uint8_t>(ByteScrambler.Key - ByteScrambler.Step);
    p[i] = static_cast<std::uint8_t>(p[i] + ByteScrambler.Key);
  }
}

}  // namespace tav
