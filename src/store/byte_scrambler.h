// ByteScrambler: a running-byte additive scrambler that keeps the texts of
// the string store from being readable as plain text. It hides, it does not
// protect: the pair below is part of the file format, not a secret.
#pragma once

#include <cstdint>

namespace tav {

// The pair with which TAV.ECS is written and read. The step is not 0, so a
// run of equal bytes does not show as a run in the file.
inline constexpr std::uint8_t kStoreKey = 0xA5;
inline constexpr std::uint8_t kStoreStep = 0x3B;

// The pair ResetKey puts in place; every user sets its own before scrambling.
inline constexpr std::uint8_t kDefaultKey = 0x00;
inline constexpr std::uint8_t kDefaultStep = 0x01;

struct ByteScramblerState {
  std::uint8_t Key = kDefaultKey;
  std::uint8_t Step = kDefaultStep;
};

extern ByteScramblerState ByteScrambler;

void SetKey(std::uint8_t key, std::uint8_t step);
void ResetKey();
// Both advance the key by the step before each byte, so a range unscrambled
// after the same SetKey, in the same order, comes back as it was.
void Scramble(void* buffer, std::uint16_t length);
void Unscramble(void* buffer, std::uint16_t length);

}  // namespace tav
