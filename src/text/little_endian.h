// Numbers in stored bytes: every file format of the system keeps them low
// byte first, whatever the host's own order.
#pragma once

#include <cstdint>

namespace tav::little_endian {

inline void PutWord(std::uint8_t* p, std::uint16_t value) {
  p[0] = static_cast<std::uint8_t>(value & 0xFF);
  p[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void PutLong(std::uint8_t* p, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}

inline std::uint16_t Word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

inline std::uint32_t Long(const std::uint8_t* p) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

inline std::int16_t SignedWord(const std::uint8_t* p) { return static_cast<std::int16_t>(Word(p)); }
inline std::int32_t SignedLong(const std::uint8_t* p) { return static_cast<std::int32_t>(Long(p)); }

// The same for bytes held in chars (texts and strings).
inline void PutWord(char* p, std::uint16_t value) { PutWord(reinterpret_cast<std::uint8_t*>(p), value); }
inline void PutLong(char* p, std::uint32_t value) { PutLong(reinterpret_cast<std::uint8_t*>(p), value); }
inline std::uint16_t Word(const char* p) { return Word(reinterpret_cast<const std::uint8_t*>(p)); }
inline std::uint32_t Long(const char* p) { return Long(reinterpret_cast<const std::uint8_t*>(p)); }

}  // namespace tav::little_endian
