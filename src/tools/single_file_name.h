// The name a single-file compressor's output gets: the archive's name, never
// a name stored inside it.
#pragma once

#include <string>
#include <string_view>

namespace tav {

// archiveName less the compressor's own extension (compared without regard
// to case), else less its last extension; where that leaves no name or
// ends in a dot, archiveName with ".out" added. A name that would be the
// archive itself gets ".out" from the caller, who knows where it goes.
std::string SingleFileName(std::string_view archiveName, std::string_view ownExtension);

}  // namespace tav
