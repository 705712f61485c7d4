// Script keywords in compiled text: each "#XXX" of the keyword list, with up
// to three spaces after it, becomes the marker 0x7F and one code byte.
#pragma once

#include <functional>
#include <string_view>

#include "text/counted_string.h"

namespace tav {

// Where the piece that starts at a marker character (at most four
// characters) occurs in list, 0-based; npos when not at all. A piece cut
// short by the end of the text matches the first item that begins with it.
std::size_t FindListItem(std::string_view rest, std::string_view list);
// The spaces, at most three, at the front of rest.
int LeadingBlanks(std::string_view rest);

// The scan that keywords and variables share: text is copied to the result
// except where introducer starts a piece of list; there the text before it
// and the marker are appended, the piece is dropped and item is called with
// the piece's 0-based position in list and the rest of the text, which it
// encodes and consumes from. The empty text when item answers false.
using ItemEncoder = std::function<bool(std::size_t position, std::string_view& rest, Text& out)>;
Text EncodeItems(const Text& text, char introducer, std::string_view list, unsigned char marker,
                 const ItemEncoder& item);

Text EncodeKeywords(const Text& text);
bool HasKeyword(const Text& text);
// Every occurrence of find replaced, the scan starting again from the front
// after each replacement. A replacement that holds find itself would never
// end that way; the scan then goes on behind each replacement.
Text ReplaceAll(const Text& text, const Text& find, const Text& replacement);

}  // namespace tav
