// Noting the program that failed, in the file that kFailedProgramVariable
// names in what a program gets (child_process.h).
#pragma once

#include <string_view>

#include "platform/child_process.h"

namespace tav {

// Writes program's file name into the file that the environment of setup
// (or ours, where setup inherits it) names; nothing when none is named.
void NoteFailedProgram(std::string_view program, const ChildSetup& setup);

}  // namespace tav
