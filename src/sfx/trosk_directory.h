// Reading the directory of the archive that the extractor is part of.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/file_io.h"
#include "sfx/trosk_format.h"

namespace tav {

// Checks the trailer and reads every entry. False when the file is shorter
// than its trailer or its directory, ends with other bytes than the
// signature, counts more members than a directory can hold, or when the
// member sizes do not fill the data exactly from offset 0 to the directory
// (then the count or an entry is damaged and no member would get its own
// data).
bool ReadTroskDirectory(HostFile archive, std::vector<MemberEntry>& entries);

}  // namespace tav
