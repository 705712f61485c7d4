// The self-extractor: unpacks the archive that its own program file ends
// with into the current directory.
#pragma once

#include <string_view>

namespace tav {

inline constexpr int kUntroskDone = 0;      // after the last member, or the answer Q
inline constexpr int kUntroskNoArchive = 3; // no readable trailer or directory

int RunUntrosk(std::string_view ownPath);

}  // namespace tav
