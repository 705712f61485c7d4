// CharSet: a set of byte values, one bit each (32 bytes), passed by value.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace tav {

struct CharSet {
  std::uint8_t bits[32] = {};

  constexpr CharSet() = default;
  constexpr CharSet(std::initializer_list<unsigned char> members) {
    for (unsigned char c : members) Add(c);
  }
  constexpr void Add(unsigned char c) { bits[c >> 3] |= static_cast<std::uint8_t>(1u << (c & 7)); }
  constexpr void AddRange(unsigned char first, unsigned char last) {
    for (int c = first; c <= last; ++c) Add(static_cast<unsigned char>(c));
  }
  constexpr void AddAll(std::string_view chars) {
    for (char c : chars) Add(static_cast<unsigned char>(c));
  }
  constexpr bool Contains(unsigned char c) const { return (bits[c >> 3] >> (c & 7)) & 1u; }
  constexpr bool Contains(char c) const { return Contains(static_cast<unsigned char>(c)); }
};

// The set with which the whole system trims texts.
inline constexpr CharSet BlankSet{0x00, 0x20, 0xFF};

}  // namespace tav
