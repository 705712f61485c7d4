// The new name that a mask such as "*.BAK" gives a file in REN and COPY:
// "?" keeps the character at its place, "*" the rest of the name part,
// other characters replace. With a dot in the mask, the parts before and
// after the last dot apply to the name's base and extension; without one,
// the mask applies to the whole name.
#pragma once

#include <string>
#include <string_view>

namespace tav {

std::string ApplyRenameMask(std::string_view name, std::string_view mask);

}  // namespace tav
