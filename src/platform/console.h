// Console output of the programs: standard output, flushed at once, with the
// host's line end (LF on POSIX, CR LF on Windows) so that output pipes
// cleanly.
#pragma once

#include <string_view>

#include "platform/host.h"
#include "text/counted_string.h"

namespace tav {

// An edition without a console (the windowed one) takes the output itself:
// every text goes to the writer, a line end as its own text.
using ConsoleWriter = void (*)(std::string_view text);
extern ConsoleWriter InstalledConsoleWriter;

void WriteText(std::string_view text);
void WriteTextLine(std::string_view text);
inline void WriteTextLine() { WriteTextLine(std::string_view()); }
template <int Max>
void WriteText(const CountedString<Max>& text) { WriteText(text.View()); }
template <int Max>
void WriteTextLine(const CountedString<Max>& text) { WriteTextLine(text.View()); }
inline void WriteText(const char* text) { WriteText(std::string_view(text)); }
inline void WriteTextLine(const char* text) { WriteTextLine(std::string_view(text)); }

}  // namespace tav
