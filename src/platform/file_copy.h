// Copying one file to another, byte for byte.
#pragma once

#include <string_view>

namespace tav {

// Copies from onto to (created or replaced; with append, added at its end).
// A plain copy keeps the modification time. Directories are refused;
// devices (NUL, CON) are written to, never stamped or removed.
// false with a DOS error; a half-written destination is removed unless it
// was appended to.
bool CopyHostFile(std::string_view from, std::string_view to, bool append);

// True when both paths name one existing file (also through links).
bool IsSameHostFile(std::string_view a, std::string_view b);

}  // namespace tav
