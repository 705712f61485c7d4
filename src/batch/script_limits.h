// Whether a written script names only paths the host can take. Nothing is
// cut to fit: a script that would name a longer one is not run at all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tav {

// The words of one script line that name a path (those with a separator),
// split at blanks and at "<", ">" and "|" outside double quotes, the
// quotes removed.
std::vector<std::string> PathWordsOfLine(std::string_view line);

// The first path of the lines, or of the extra paths, that the host cannot
// name; empty when all fit.
std::string FirstPathPastHostLimits(const std::vector<std::string>& lines,
                                    const std::vector<std::string>& extraPaths);

// Whether every line fits the host's interpreter (kLongestScriptLine, its
// variables expanded). Never cut: a longer line would run its rest as a
// command of its own.
bool LinesFitInterpreter(const std::vector<std::string>& lines);

}  // namespace tav
