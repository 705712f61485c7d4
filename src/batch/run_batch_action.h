// RunBatchAction: writes the batch script for the identified archive from
// its type's template for the action, runs it and deletes it.
#pragma once

#include <cstdint>
#include <string>

#include "identify/identification.h"
#include "store/compiled_configuration.h"
#include "process/placement_note.h"
#include "run/run_options.h"
#include "text/counted_string.h"

namespace tav {

inline constexpr std::int16_t kActionDone = 0;
inline constexpr std::int16_t kActionNotSupported = 1;
inline constexpr std::int16_t kActionProgramMissing = 2;
inline constexpr std::int16_t kActionPathTooLong = 3;
// The output directory (-W) is missing and cannot be made: nothing ran.
inline constexpr std::int16_t kActionOutputUnavailable = 4;
// A text of the script (a name, the current or the temporary directory)
// holds a line break: nothing ran.
inline constexpr std::int16_t kActionLineBreak = 5;
// The script or an answer file it reads could not be written in TempDir
// (TempWriteFailure says why): nothing ran.
inline constexpr std::int16_t kActionTempUnwritable = 6;
// The command interpreter (COMSPEC) names no program: nothing ran.
inline constexpr std::int16_t kActionNoInterpreter = 7;
// A text outside ASCII that the script gets from its environment holds "%"
// or a double quote: Wine's cmd.exe expands a "%" in a variable's value
// again, and a quote would end the quoted text. Nothing ran.
inline constexpr std::int16_t kActionTextUnsafe = 8;
// The script ended with level 0, but no file was put in place, with no
// masks given: a failure as much as a level above 0.
inline constexpr std::int16_t kActionUnpackedNothing = 9;
// A line of the script would be longer than the interpreter takes: nothing
// ran.
inline constexpr std::int16_t kActionLineTooLong = 10;

// What the last program lookup of a script left (LookUpScriptProgram): the
// path found, or the bare file name of a program not found. Whole, as the
// path is run.
extern std::string ProgramLookupResult;
// Looks name up as a script's #UNP or #ALT does; true when found.
bool LookUpScriptProgram(const Text& name);

// The level that the last script run ended with (0 when none ran), and the
// program it ran, as the configuration names it (the primary one where the
// script runs both).
extern int LastScriptLevel;
extern Text LastScriptProgram;
// What the script's last placement told (tavplace's note): the program of
// its chain that placed the files, and how many. Noted false when the
// script placed nothing through tavplace.
extern PlacementNote LastScriptPlacement;
// The host's reason when the last action's temporary files could not be
// written.
extern std::string TempWriteFailure;

// 0 the script was written and run; 1 the type has no command for the
// action (no script written); 2 a program named by #UNP or #ALT was not
// found (ProgramLookupResult holds its bare name; nothing was run); 3 the
// script would name a path longer than the host takes (nothing was run); 4
// the output directory could not be made (nothing was run); 5 a line of
// the script would hold a line break (nothing was run); 6 the script or an
// answer file could not be written (nothing was run); 7 the command
// interpreter is not there (nothing was run); 8 a text of the script's
// environment is unsafe for Wine's cmd.exe (nothing was run); 9 an
// extraction without masks whose last placement put no file in place.
// archive is the identified file, of the type CurrentType; options are the
// run's (the masks, -W, -G, the flags that choose the templates' texts).
// The type's texts are read from the configuration's string store.
std::int16_t RunBatchAction(std::uint8_t action, const Identification& archive, const RunOptions& options,
                            const LoadedConfiguration& configuration);


}  // namespace tav
