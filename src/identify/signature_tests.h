// One signature test of an identifier against the file under identification.
#pragma once

#include <string_view>

#include <cstdint>

#include "identify/probed_file.h"
#include "store/configuration_records.h"
#include "text/counted_string.h"

namespace tav {

// The most file bytes a searching test handles in one block.
inline constexpr int SearchWindow = 10000;
// The pattern byte that matches any file byte.
inline constexpr unsigned char kWildcardByte = 63;
// A Position of 63 or -63 searches from the start or the end of the file.
inline constexpr std::int32_t kSearchMarker = 63;

// Test k (1-based) of an identifier: sets MatchPosition, and on a match
// appends the matched bytes to MatchText. True when the test passes.
bool EvaluateTest(ProbedFile& file, const IdentifierTest& test, std::string_view pattern, int k);

// True when the count bytes at data match pattern, the wildcard byte
// matching anything.
bool BytesMatch(const unsigned char* data, const unsigned char* pattern, int count);

}  // namespace tav
