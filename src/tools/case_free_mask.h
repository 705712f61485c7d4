// File masks turned into shell-style patterns that match without regard to
// case, for unarchivers that match member names as written (bsdtar).
#pragma once

#include <string>
#include <string_view>

namespace tav {

// Each ASCII letter becomes a class of its two cases ("a" and "A" both give
// "[Aa]"); "[" becomes "[[]" and "\" becomes "\\", so that both stay the
// plain characters they are in a DOS mask; "*", "?", "/" and every other
// character stay as they are. The pattern matches exactly the names the
// mask matches as written, in any mix of cases.
std::string CaseFreePattern(std::string_view mask);

}  // namespace tav
