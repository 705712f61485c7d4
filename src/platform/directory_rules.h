// Shared by the hosts' directory searches only.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/file_attributes.h"

namespace tav {

// No DOS name can hold a control character, and no script line could
// carry one safely.
inline bool HasControlCharacter(std::string_view name) {
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20) return true;
  return false;
}

inline bool HasWildcard(std::string_view mask) { return mask.find_first_of("*?") != std::string_view::npos; }

// The DOS rule: hidden, system and directory entries need their bit in the
// mask; volume labels do not exist here.
inline bool AttributesAllowed(std::uint8_t attributes, std::uint8_t mask) {
  const std::uint8_t special = kHiddenAttribute | kSystemAttribute | kDirectoryAttribute;
  return (attributes & special & ~mask) == 0;
}

}  // namespace tav
