// Shared by the hosts' child process files: the break keys are ignored
// from the first child started until the last one is waited for.
#pragma once

namespace tav {

void ChildStarted();
void ChildEnded();

}  // namespace tav
