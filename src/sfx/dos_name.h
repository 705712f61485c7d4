// The names that a TROSK archive stores for its members.
#pragma once

#include <string_view>

namespace tav {

// A DOS file name in 8.3 form: 1 to 8 characters, optionally a dot and 1 to
// 3 more, only characters DOS allows in names, and no device name (CON,
// NUL, PRN, AUX, COM1..9, LPT1..9, CLOCK$), which DOS would open instead of
// a file. Letters of either case.
bool FitsDosName(std::string_view name);

}  // namespace tav
