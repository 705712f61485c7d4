// Binary fields inside counted strings: encoders for the compiler and
// decoders that take a field off the front of a byte buffer.
#pragma once

#include <cstdint>

#include "text/counted_string.h"

namespace tav {

using ByteBuffer = CountedString<255>;

Text LongBytes(std::int32_t value);
Text WordBytes(std::int16_t value);
Text SingleBytes(float value);

// Each removes the bytes it reads at position p (1-based). Bytes missing at
// the end of the buffer read as 0 and nothing beyond the buffer is touched.
std::uint8_t TakeByte(ByteBuffer& buffer, int p);
std::int16_t TakeWord(ByteBuffer& buffer, int p);
std::int32_t TakeLong(ByteBuffer& buffer, int p);
float TakeSingle(ByteBuffer& buffer, int p);
Text TakeString(ByteBuffer& buffer, int p);

}  // namespace tav
