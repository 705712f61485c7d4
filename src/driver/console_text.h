// Text from files and names as this program's console shows it.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"
#include "text/shown_text.h"

namespace tav {

// ShownText for the console the run writes to.
inline std::string ConsoleText(std::string_view text) { return ShownText(text, ConsoleTakesUtf8()); }
inline void AppendConsoleText(std::string& out, std::string_view text) { AppendShownText(out, text, ConsoleTakesUtf8()); }

// ":-( temporary files cannot be written in DIR: REASON", DIR the run's
// temporary directory.
std::string TempUnwritableLine(std::string_view reason);

}  // namespace tav
