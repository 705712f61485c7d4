// Value operations on counted strings: every one takes its texts by value
// and returns a new text of at most 255 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/char_set.h"
#include "text/counted_string.h"

namespace tav {

inline constexpr char Base32Alphabet[] = "AB0CD1FG2HJ3KL4MN5PQ6RS7TV8WX9YZ";

Text UpperText(Text s);
// UpperText for a text of any length (a word list of the command line).
std::string UpperLongText(std::string_view s);
Text DeleteChars(Text s, CharSet set);
Text TrimLeft(Text s, CharSet set);
Text TrimRight(Text s, CharSet set);
Text TrimText(Text s, CharSet set);
// Counts the space-separated fields; normalized gets s with every run of
// spaces reduced to one.
std::int16_t CountWords(Text s, Text& normalized);
std::int16_t CountWords(Text s);
Text WordAt(Text s, std::int16_t n);
std::int32_t TextToLong(Text s);
double TextToReal(Text s);
Text LongToText(std::int32_t value, std::uint8_t width);
Text RealToText(double value, std::uint8_t width, std::uint8_t decimals);
Text LongToHex(std::int32_t value);
Text LongToBase32(std::int32_t value);
Text CharCodesToText(Text s);
Text RepeatChar(std::uint8_t n, char ch);
Text Spaces(std::uint8_t n);
Text TranslateChars(Text s, Text from, Text to);
Text PadRight(Text s, std::uint8_t width);
Text PadLeft(Text s, std::uint8_t width);

// 1-based position of the first occurrence of needle in s, 0 when absent.
int PositionOf(Text needle, Text s);
// Deletes count characters from 1-based position; copies them first.
Text CopyText(Text s, int position, int count);
Text DeleteText(Text s, int position, int count);

}  // namespace tav
