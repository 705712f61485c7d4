// The running program's own file, as the host knows it.
#pragma once

#include <string>

namespace tav {

// The real path of the running program, symbolic links resolved.
std::string HostProgramPath();

}  // namespace tav
