// The lines of a batch file: bytes, split at CR LF, LF or CR; Ctrl-Z ends
// the file, as DOS editors left it behind.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tav {

std::vector<std::string> SplitBatchLines(std::string_view bytes);

}  // namespace tav
