// Standard input and output of the running program, as a command
// interpreter redirects and pipes them, and its error output.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_io.h"

namespace tav {

enum class RedirectionMode { Read, Write, Append };

// Opens the target of "<", ">" or ">>": read-only, created or truncated, or
// created and written at its end. A directory or a missing path fails (DOS
// error for LastDosError). NUL is the null device; CON is the controlling
// terminal, or the current standard stream when there is none. Output
// goes through a symbolic link only when it leads to a device or to one of
// the process's own streams (/dev/stdout); a link to a file, a directory or
// nowhere fails.
HostFile OpenRedirectionFile(std::string_view path, RedirectionMode mode);

// Puts file in place of the stream and closes file; the result is a copy of
// the stream as it was, for RestoreStandardStream (kNoHostFile on failure).
HostFile ReplaceStandardStream(StandardStream stream, HostFile file);
void RestoreStandardStream(StandardStream stream, HostFile saved);

bool IsTerminalStream(StandardStream stream);

// True when standard output is a pipe whose reader has gone (as "| head"
// leaves it): a run whose own lines go elsewhere learns so here.
bool StandardOutputReaderGone();

// From now on standard output goes where standard error goes, for this
// program and the programs it starts; the result is the output as it was,
// kept for the one kind of text that still belongs there (kNoHostFile on
// failure, with standard output left as it was).
HostFile DivertStandardOutput();
// Writes text whole to the output that DivertStandardOutput kept; a reader
// that went away counts as a closed standard output (termination_signals.h).
void WriteKeptOutput(HostFile kept, std::string_view text);

// Error messages: one line on standard error, unbuffered.
void WriteErrorLine(std::string_view text);
// Text on standard error as it stands (a line redrawn in place), unbuffered.
void WriteErrorText(std::string_view text);

// The width of the terminal that stream is, in columns; 0 when it is none
// or the host does not tell.
int TerminalColumns(StandardStream stream);
// Both streams are the same terminal.
bool SameTerminal(StandardStream a, StandardStream b);

// One line from standard input without its line end, read byte by byte so
// that nothing after it is taken from a shared input; false at its end.
bool ReadStandardInputLine(std::string& line);

// For filters that must see every input or output error (console.h drops
// them, as the main program's messages may):
// One read: what the file has now, at least one byte unless it is at its
// end, at most count. 0 at the end, -1 on an error (see LastDosError). A
// filter in a pipe thus passes each line on as soon as it has it.
long ReadAvailable(HostFile file, void* buffer, long count);

// One read of standard input, for a copy of all of it: the bytes read,
// 0 at its end, -1 on an error (see LastDosError), and
// kReadInterrupted when a signal came while it waited, so that the caller
// can look at what the signal asked for before it reads on.
inline constexpr long kReadInterrupted = -2;
long ReadStandardInputOnce(void* buffer, long count);

// A reader that goes away becomes a write error (DOS error 101) instead of
// ending the program by a signal.
void ReportBrokenPipes();

}  // namespace tav
