// Writing one member of the archive into the current directory.
#pragma once

#include <cstdint>

#include "platform/file_io.h"
#include "sfx/trosk_format.h"

namespace tav {

struct ExtractionState {
  bool overwriteAllFlag = false;  // set by the answer A, never cleared
};

enum class MemberOutcome { Next, Quit };

// Shows the member, asks before an existing file is replaced, and copies
// the member's data from dataPosition, reading it also when the member is
// not written. A member that cannot be written is reported in one line.
MemberOutcome ExtractMember(HostFile archive, std::int64_t dataPosition, const MemberEntry& entry,
                            ExtractionState& state);

}  // namespace tav
