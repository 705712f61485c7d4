// File masks with DOS/Windows meaning, compared without regard to case:
// "*" any run of characters, "?" any one character, "*.*" every name (with
// or without a dot), "*." names without a dot, a trailing "." or "*" after
// the last dot matches a name without an extension.
#pragma once

#include <string_view>

namespace tav {

bool MatchesDosMask(std::string_view name, std::string_view mask);

}  // namespace tav
