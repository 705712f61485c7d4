// Console output of the programs: standard output, with the host's line end
// (LF on POSIX, CR LF on Windows) so that output pipes cleanly.
//
// A program that calls HoldConsoleOutput keeps its lines in memory and
// writes them in one piece: FlushConsole runs before a child program starts,
// before a task is forked, before standard input is read, before a line goes
// to standard error or a standard stream is replaced, and at exit, so the
// order of lines on the console never changes. On a terminal every text is
// written at once, as the user watches it come.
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

// From now on console output is held (unless standard output is a
// terminal) and flushed at exit.
void HoldConsoleOutput();
// Writes what is held; nothing when nothing is.
void FlushConsole();
// Writes what is held and every text at once from now on, as a program
// that never held its output (a copy of the program that runs another's
// part).
void StopHoldingConsoleOutput();

// From now on the console is standard error: a run that views a file keeps
// standard output for the file's bytes alone. Called before anything is
// written.
void SendConsoleToStandardError();
bool ConsoleOnStandardError();

// Whether failure lines go to standard error from now on: a quieter run
// (-Q+) keeps standard output for what was asked, and a failure is still
// told there.
void SendFailuresToStandardError(bool on);
// A line that tells of a failure: on standard error once failures are sent
// there, else where every other line goes (an edition that takes the output
// itself takes this line too).
void WriteFailureLine(std::string_view text);

// The host part: writes all of text to standard output (standard error once
// the console is sent there), losing it quietly
// on an error (a closed or full output loses the line, as DOS did).
void WriteConsoleBytes(std::string_view text);
bool ConsoleIsTerminal();
// Whether the console reads its bytes as UTF-8 (the locale's character set
// on POSIX, the output code page on Windows).
bool ConsoleTakesUtf8();

}  // namespace tav
