// RunBatchAction: writes the batch script for the identified archive from
// its type's template for the action, runs it and deletes it.
#pragma once

#include <cstdint>

namespace tav {

inline constexpr std::int16_t kActionDone = 0;
inline constexpr std::int16_t kActionNotSupported = 1;
inline constexpr std::int16_t kActionProgramMissing = 2;
inline constexpr std::int16_t kActionPathTooLong = 3;

// The level that the last script ended with; -1 when none ran (or it
// could not be started).
extern int LastScriptLevel;

// 0 the script was written and run; 1 the type has no command for the
// action (no script written); 2 a program named by #UNP or #ALT was not
// found (ProgramLookupResult holds its bare name; nothing was run); 3 the
// script would name a path longer than the host takes (nothing was run).
std::int16_t RunBatchAction(std::uint8_t action);

}  // namespace tav
