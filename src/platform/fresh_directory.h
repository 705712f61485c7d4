// Unpacking beside what a target directory already holds, without ever
// writing through a symbolic link in it: an unarchiver unpacks into a fresh
// directory of its own inside the target, and what it wrote is then moved
// into place entry by entry. A link that stands under a member's name, or
// under the name of one of its directories, is replaced as a directory
// entry (or kept), never followed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tav {

// Makes a new, empty directory with a name of its own inside parent, only
// its owner may enter it; the empty text when none can be made.
std::string MakeFreshDirectory(std::string_view parent);

// Moves every entry of from into into. A file, link or other entry takes
// the place of what has its name in into (keep: what is there stays, and
// the new entry is dropped); a directory is merged into a real directory of
// its name, or takes the place of a file or link of that name. A directory
// never replaces a directory's contents wholesale, and no entry replaces a
// directory. false when an entry could not be placed: it stays in from.
bool MoveEntriesInto(std::string_view from, std::string_view into, bool keep);

// Removes a directory and everything below it; links are removed, never
// followed.
bool RemoveTree(std::string_view path);

// For what is moved out of a fresh directory whole. The names are the
// unarchiver's, used exactly as they are (never matched without regard to
// case); a symbolic link is moved as the link, and nothing that exists
// under the new name is ever replaced.

// Every entry of directory but "." and "..", hidden and odd names included,
// in byte order; false when it cannot be read.
bool ListEntryNames(std::string_view directory, std::vector<std::string>& names);

enum class MoveResult { Moved, NameTaken, Failed };

// Renames from to to when nothing of that name exists; NameTaken leaves
// both as they were.
MoveResult MoveWithoutReplacing(std::string_view from, std::string_view to);

// A fresh directory that is handed over whole to the user gets the mode a
// new directory has (0777 less the umask).
bool GiveDirectoryUsualMode(std::string_view directory);

}  // namespace tav
