// Texts taken from files and from the command line, made safe for the
// user's terminal and for script lines.
#pragma once

#include <string>
#include <string_view>

namespace tav {

// A CR or LF: in a script it would end the line and make the rest of the
// text a command of its own.
inline bool HoldsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// The text with every byte below 0x20 and 0x7F shown as "?", and, for a
// UTF-8 terminal, every character of the C1 range (U+0080 to U+009F, the
// bytes C2 80 to C2 9F) too: a name or a header must not be able to send
// escape sequences (a window title, a cleared screen, a forged line).
std::string ShownText(std::string_view text, bool utf8);
// The same, appended to out.
void AppendShownText(std::string& out, std::string_view text, bool utf8);

}  // namespace tav
