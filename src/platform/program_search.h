// The host's part of looking up a program the way the command interpreter
// would.
//
// A name with a dot is looked for as it stands; a name without one as a
// regular executable file of that name, then with ".BAT" in any case. The
// directory given with the name comes first, then the directories of the
// search path (":" between them). The current directory is searched only
// when the search path names it: a program planted in the directory one
// works in must not run in place of the real one. Names are matched without
// regard to case: an exact spelling first, then the lower-case one, then
// the first other spelling in byte order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tav {

inline constexpr char kSearchPathSeparator = ':';

// The directories of a search path text, each ending with the separator;
// empty entries are left out.
std::vector<std::string> SplitSearchPath(std::string_view searchPath);

// The host path found, or "" when there is none. A name without a dot is
// tried as a program in every directory before it is tried with each of
// scriptExtensions in turn.
std::string FindHostProgram(std::string_view name, std::string_view searchPath,
                            const std::vector<std::string_view>& scriptExtensions = {".BAT"});

// A candidate counts: a regular file, executable unless mustExecute is false.
bool IsRunnableFile(std::string_view path, bool mustExecute);

}  // namespace tav
