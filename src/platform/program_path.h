// The running program's own file, as the host knows it.
#pragma once

#include <string>

namespace tav {

// The real path of the running program, symbolic links resolved.
std::string HostProgramPath();

// The command interpreter to use when COMSPEC is not set: on POSIX the
// tavcmd that ships beside the program, on Windows cmd.exe (a bare name,
// looked for along the search path).
std::string DefaultCommandInterpreter();

}  // namespace tav
