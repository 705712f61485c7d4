// The host's part of looking up a program the way the command interpreter
// would.
//
// A name with a dot is looked for as it stands; a name without one, on
// POSIX, as a regular executable file of that name, then with ".BAT" in any
// case; on Windows with ".COM", ".EXE", the script extensions and ".CMD".
// The directory given with the name comes first, then the directories of
// the search path (kSearchPathSeparator between them). The current directory is searched only
// when the search path names it: a program planted in the directory one
// works in must not run in place of the real one. Names are matched without
// regard to case: an exact spelling first, then the lower-case one, then
// the first other spelling in byte order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace tav {

// The directories of a search path text, each ending with the separator;
// empty entries are left out.
std::vector<std::string> SplitSearchPath(std::string_view searchPath);

// Where a program named name is looked for: the directory given with the
// name, then those of the search path.
std::vector<std::string> ProgramDirectories(std::string_view name, std::string_view searchPath);

// The host path found, or "" when there is none. A name without a dot is
// tried as a program in every directory before it is tried with each of
// scriptExtensions in turn; on Windows each directory is tried with every
// extension before the next directory, as cmd.exe looks.
std::string FindHostProgram(std::string_view name, std::string_view searchPath,
                            const std::vector<std::string_view>& scriptExtensions = {".BAT"});

// The programs that ship together (tavplace, tavcmd, morkeys, morcapt,
// tavtee) find each other beside the running program before the search
// path, so that a build's programs work from where they were built. The
// path beside it when name (any case, no directory) is one of them and
// that file can run there; "" otherwise.
std::string CompanionProgramPath(std::string_view name);

// A candidate counts: a regular file, executable unless mustExecute is false.
bool IsRunnableFile(std::string_view path, bool mustExecute);

}  // namespace tav
