// Environment block files: the block of environment_block.h kept in a file
// that TAVENVBLOCK names for the programs a shell starts.
#pragma once

#include <string>
#include <string_view>

#include "platform/environment_block.h"

namespace tav {

// Reads the block when path is a regular file (not a link) owned by the
// user, of a valid block size; false otherwise.
bool ReadEnvironmentBlockFile(std::string_view path, EnvironmentBlock& block);

// Writes the block over the file's content in one write and cuts the file
// to the block's size; the same checks as for reading.
bool WriteEnvironmentBlockFile(std::string_view path, const EnvironmentBlock& block);

// A new empty block file that only the user can read, in TEMP, else TMPDIR,
// else /tmp; "" when none can be made.
std::string CreateEnvironmentBlockFile();
void RemoveEnvironmentBlockFile(std::string_view path);

// Removes the block file also when the program is ended by a hang-up or a
// termination signal (the signal then ends it as before, and goes on to the
// child that runs at the time), or by a write to an output whose reader
// went away (unless that signal is ignored). One file at a time; an empty
// path takes the duty back.
void RemoveBlockFileOnTermination(std::string_view path);

}  // namespace tav
