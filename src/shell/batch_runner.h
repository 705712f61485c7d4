// Running batch files, the line reader of the interpreter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tav {

// Runs the file to its end (or until EXIT or a Ctrl-C answered Y) and
// comes back; parameters[0] is the name as given.
void RunBatchFile(const std::string& path, std::vector<std::string> parameters);

// A line as typed or given to /c: %-expanded without batch parameters,
// "@" honoured, never echoed.
void RunTypedLine(std::string_view line);

// The prompt: the current directory followed by ">".
std::string ShellPrompt();

// True when the running batch file (or a FOR) must stop doing what it does
// now: it jumped, ended, handed over to another one, or everything ends.
bool BatchFlowInterrupted();

// After a command: a Ctrl-C asks whether the batch job ends (without a
// terminal it ends). Shell.brokenByUser tells when it ended, or when no
// batch file ran. True when Ctrl-C was pressed.
bool HandleBreakAfterCommand();

}  // namespace tav
