// The windowed edition's text window: a window of its own class whose text
// area, a child window of the class TavScreen, shows an 80 by 25 screen in
// the OEM fixed font, with a caret and line input, and answers WM_GETTEXT
// with the screen's text so that outside tools can read it. Windows only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tav {

// closedExit: the exit code when the user closes the window while the
// program still works; the program ends at once then, the next time the
// window's messages are handled (while it writes or reads).
bool OpenConsoleWindow(std::string_view title, int closedExit);
void SetConsoleWindowTitle(std::string_view title);
// Text in the DOS character set, with CR, LF and backspace as on a terminal.
void WriteConsoleWindow(std::string_view text);
// One line typed in the window, ended by Enter (which moves to the next
// line) and edited with backspace; at most maximum characters are taken.
std::string ReadConsoleWindowLine(std::size_t maximum);
// The program's work is done: the window goes, and closing it no longer
// ends the program.
void CloseConsoleWindow();

// Message boxes owned by the active window. Line breaks are CR LF.
bool AskOkCancel(std::string_view caption, std::string_view text);
void ShowMessage(std::string_view caption, std::string_view text);

}  // namespace tav
