// Running command lines: pipes and redirections, internal commands, batch
// files and host programs.
#pragma once

#include <string_view>

namespace tav {

// A line after %-expansion (and without its "@").
void RunShellLine(std::string_view line);

// One command without pipes or redirections: what IF, FOR and each part of a
// pipe hand on.
void RunCommandText(std::string_view text);

// name as written, the rest its arguments: a batch file runs and comes back
// with call, or takes over the running batch file without it; a host
// program runs with ERRORLEVEL set from its exit status.
void RunProgramOrBatch(std::string_view writtenName, std::string_view rest, bool call);

}  // namespace tav
