// Windows: the processes below a child and their read positions are not
// looked for; nested extraction is guarded after each unarchiver instead,
// and there is no progress line.
#include "platform/child_watch.h"

namespace tav {

std::vector<int> ProcessesBelow(int) { return {}; }

std::int64_t ReadPositionBelow(int, std::uint64_t, std::uint64_t) { return -1; }

bool HostTellsReadPositions() { return false; }

bool FileIdentityOf(std::string_view, std::uint64_t&, std::uint64_t&) { return false; }

}  // namespace tav
