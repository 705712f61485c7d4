// The text screen that DOS programs read character by character. On POSIX
// it is the Linux console's screen when the program's terminal is a virtual
// console, or the tmux pane that the program runs in; elsewhere no screen
// can be read.
#pragma once

#include <vector>

#include "text/counted_string.h"

namespace tav {

inline constexpr int kMaxScreenRows = 255;

// The rows of the screen from top to bottom, at most kMaxScreenRows, each
// with one character per column (tmux leaves out the blanks at the end of a
// row). False, with no rows, when there is no screen that can be read.
bool ReadTextScreen(std::vector<Text>& rows);

// Empties the screen of the controlling terminal and puts the cursor in the
// top left corner; nothing without a terminal.
void ClearTextScreen();

}  // namespace tav
