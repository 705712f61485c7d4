// Whether the 4DOS shell is loaded. No host but DOS has it; tests switch it
// on to take the 4DOS paths.
#pragma once

namespace tav {

bool HostRuns4Dos();
void Set4DosForTests(bool loaded);

}  // namespace tav
