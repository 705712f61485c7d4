// The names that an extraction kept because the target had them already
// (-x without -r): tavplace adds them to a file of the run's directory,
// which the run reads back after the script to tell the user.
#pragma once

#include <string>
#include <vector>

namespace tav {

// Before the script: an empty list file, named for tavplace in its
// environment; a run that ends meanwhile removes it.
void BeginKeptNames();
// After the script: the names kept, in byte order; the file and the
// variable are gone again.
std::vector<std::string> EndKeptNames();

}  // namespace tav
