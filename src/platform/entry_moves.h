// Moving unpacked entries out of a private directory. The names are the
// unarchiver's, used exactly as they are (never matched without regard to
// case); a symbolic link is moved as the link, never followed, and nothing
// that exists under the new name is ever replaced.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tav {

// Makes a new directory inside parent, readable by the owner only, named
// prefix and six more characters; its path (no separator at its end), or ""
// when none can be made (DOS error for LastDosError).
std::string MakePrivateDirectoryIn(std::string_view parent, std::string_view prefix);

// Every entry of directory but "." and "..", hidden and odd names included,
// in byte order; false when it cannot be read.
bool ListEntryNames(std::string_view directory, std::vector<std::string>& names);

enum class MoveResult { Moved, NameTaken, Failed };

// Renames from to to when nothing of that name exists; NameTaken leaves
// both as they were.
MoveResult MoveWithoutReplacing(std::string_view from, std::string_view to);

// A directory made private gets the mode a new directory has (0777 less
// the umask) once it holds the user's files.
bool GiveDirectoryUsualMode(std::string_view directory);

}  // namespace tav
