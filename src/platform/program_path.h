// The running program's own file, as the host knows it.
#pragma once

#include <string>
#include <string_view>

namespace tav {

// The real path of the running program, symbolic links resolved.
std::string HostProgramPath();

// True when path names the very file (the same device and inode, whatever
// the spelling or the links on the way) that ships beside the running
// program as name (name.exe on Windows).
bool IsCompanionProgram(std::string_view path, std::string_view name);

// The command interpreter to use when COMSPEC is not set: on POSIX the
// tavcmd that ships beside the program, on Windows cmd.exe (a bare name,
// looked for along the search path).
std::string DefaultCommandInterpreter();

}  // namespace tav
