// What the tests of the identifier being tried have matched, and the reading
// of numbers out of it for the descriptions.
#pragma once

#include <cstdint>

#include "text/counted_string.h"

namespace tav {

// The matched file bytes in test order, cut at 255; emptied per identifier.
extern Text MatchText;
// The file offset at which the most recent test was made or matched.
extern std::int64_t MatchPosition;  // 64-bit: a match may lie past 2 GiB

// A number from the bytes of MatchText at Index (1-based) in the layout of
// Type; Index 0 gives MatchPosition. Bytes beyond MatchText read as 0.
float ReadMatchValue(std::uint8_t index, std::int8_t type);

}  // namespace tav
