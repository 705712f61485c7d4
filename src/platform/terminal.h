// The controlling terminal, for the questions and keys of a command
// interpreter.
#pragma once

#include <string_view>

#include "platform/file_io.h"

namespace tav {

// Writes the terminal's clear-screen sequence when standard output is a
// terminal; otherwise nothing.
void ClearTerminalScreen();

// Waits for one key when standard input is a terminal, else for one line.
// When given, ready is asked first, with the terminal already set for
// single keys; false from it (a Ctrl-C that came first) ends the wait.
void WaitForKeyOrLine(bool (*ready)(HostFile) = nullptr);

// Asks question on the controlling terminal until one of letters (upper
// case) is typed, in any case; the letter, or 0 when there is no terminal.
// The end of the terminal's input counts as the first letter.
char AskOnTerminal(std::string_view question, std::string_view letters);

}  // namespace tav
