// Texts as JSON strings. Names on a POSIX host are bytes that need not be
// UTF-8; texts of the configuration are in the DOS character set (CP437).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tav {

// The length of the well-formed UTF-8 sequence at text[at] (1 to 4), or 0
// when the byte there begins none (overlong forms and surrogates included).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);
bool IsValidUtf8(std::string_view text);

// Every byte as its CP437 character, in UTF-8 (bytes below 0x80 unchanged).
std::string DosTextToUtf8(std::string_view text);

// A JSON string of the text in double quotes: UTF-8 sequences as they
// stand, each byte that begins none as U+FFFD; the double quote, the
// backslash and control characters escaped.
std::string JsonString(std::string_view text);

// A JSON string of the bytes themselves, each byte as the character of the
// same number (U+0000 to U+00FF), so that nothing is lost: a reader gets
// the bytes back by encoding the string as Latin-1.
std::string JsonByteString(std::string_view bytes);

}  // namespace tav
