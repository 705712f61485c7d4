// Answers typed by the user: one line from standard input at a time.
#pragma once

namespace tav {

inline constexpr int kNoAnswer = -1;

// Reads one line (up to and including its line end) from standard input
// and gives its first character; an empty line gives a carriage return, the
// end of input or an error kNoAnswer. Reads byte by byte, so that nothing
// after the line is taken from a pipe that others read on.
int ReadAnswerLine();

}  // namespace tav
