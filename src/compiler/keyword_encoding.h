// Script keywords in compiled text: each "#XXX" of the keyword list, with up
// to three spaces after it, becomes the marker 0x7F and one code byte.
#pragma once

#include <string_view>

#include "text/counted_string.h"

namespace tav {

// Where the piece that starts at a marker character (at most four
// characters) occurs in list, 0-based; npos when not at all. A piece cut
// short by the end of the text matches the first item that begins with it.
std::size_t FindListItem(std::string_view rest, std::string_view list);
// The spaces, at most three, at the front of rest.
int LeadingBlanks(std::string_view rest);

Text EncodeKeywords(const Text& text);
bool HasKeyword(const Text& text);
// Every occurrence of find replaced, the scan starting again from the front
// after each replacement. A replacement that holds find itself would never
// end that way; the scan then goes on behind each replacement.
Text ReplaceAll(const Text& text, const Text& find, const Text& replacement);

}  // namespace tav
