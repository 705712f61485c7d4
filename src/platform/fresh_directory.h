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

#include "platform/file_io.h"
#include "platform/host.h"

namespace tav {

// The environment variable that names the file into which a placement that
// keeps what is there (tavplace -k) adds the names it kept, each ended by a
// zero byte: the run of tav that started the script reads them back.
inline constexpr const char* kKeptNamesVariable = "TAVKEPT";

// A move that never replaces: NameTaken leaves both as they were.
enum class MoveResult { Moved, NameTaken, Failed };

// What a move does where the target already has an entry of the name.
enum class PlaceMode {
  Replace,        // a file or link there gives way to the new entry
  KeepExisting,   // what is there stays, and the new entry is dropped
  FreeNamesOnly,  // what is there stays, and the new entry stays behind
};

// A target directory opened once, and a fresh directory made inside it.
// Every later step works from these two open directories, never again from
// the target's path: a target that another process swaps for a link
// meanwhile is not followed. The target's own path is followed as given
// (the user's "~/dl -> /data/dl" stays theirs).
class FreshPlacement {
 public:
  FreshPlacement() = default;
  FreshPlacement(const FreshPlacement&) = delete;
  FreshPlacement& operator=(const FreshPlacement&) = delete;
  ~FreshPlacement();

  // Makes the target's missing levels, opens it and makes the fresh
  // directory in it (only its owner may enter it). false when any of it
  // cannot be done (LastDosError).
  bool Begin(std::string_view target);
  // The fresh directory's path, for messages; absolute.
  const std::string& FreshPath() const { return freshPath_; }
  // Creates the file name (a plain name) in the fresh directory, for
  // writing; kNoHostFile when it cannot be made or exists.
  HostFile NewFile(std::string_view name);
  // Makes the fresh directory the current one, and goes back.
  bool Enter();
  void Leave();
  // Moves every entry of the fresh directory into the target (see
  // MoveEntriesInto). false when an entry was left behind, or a directory
  // could not be listed: the fresh directory then still holds it.
  // With KeepExisting, the paths (relative to the target) of the entries
  // dropped because the target had them go into kept when it is given.
  bool Place(PlaceMode mode, std::vector<std::string>* kept = nullptr);
  // Removes the fresh directory with what it holds; links are removed,
  // never followed. The first error stops it (false), and what is left
  // stays.
  bool Remove();
  // Removes the fresh directory when it is empty; false when it is not.
  bool RemoveIfEmpty();
  // Removes the directories below the fresh one that hold no file, deepest
  // first (a flat extraction wants none; some unarchivers make them all
  // the same); links are never followed. Errors leave a directory where it
  // is.
  void RemoveEmptyDirectories();

  // For what is handed over whole (--fresh): the fresh directory's names in
  // byte order; false when it cannot be read.
  bool ListFresh(std::vector<std::string>& names);
  // Whether the fresh directory's entry is a directory (a link is none).
  bool FreshEntryIsDirectory(std::string_view entry);
  // Moves the fresh directory's entry into the target as name, or the fresh
  // directory itself, with the mode a new directory has; never over
  // anything of that name.
  MoveResult MoveEntryOut(std::string_view entry, std::string_view name);
  MoveResult MoveWhole(std::string_view name);

 private:
  std::string freshPath_;
  std::string freshName_;
  HostHandle target_ = kNoHostHandle;
  HostHandle fresh_ = kNoHostHandle;
  HostHandle here_ = kNoHostHandle;  // where Enter came from
  bool removed_ = false;
  std::string herePath_;             // the same where no handle can be entered
};

// Makes a new, empty directory with a name of its own inside parent, only
// its owner may enter it; the empty text when none can be made.
std::string MakeFreshDirectory(std::string_view parent);

// Moves every entry of from into into. A file, link or other entry takes
// the place of a file or link that has its name in into, unless mode says
// otherwise; a directory is merged into a real directory of its name, or
// takes the place of a file or link of that name (Replace only). A
// directory never replaces a directory's contents wholesale, and no entry
// replaces a directory. false when an entry could not be placed, was left
// behind (FreeNamesOnly) or a directory could not be listed: it stays in
// from.
bool MoveEntriesInto(std::string_view from, std::string_view into, PlaceMode mode);

// Removes a directory and everything below it; links are removed, never
// followed. The first error stops it.
bool RemoveTree(std::string_view path);

// For what is moved out of a fresh directory whole. The names are the
// unarchiver's, used exactly as they are (never matched without regard to
// case); a symbolic link is moved as the link, and nothing that exists
// under the new name is ever replaced.

// Every entry of directory but "." and "..", hidden and odd names included,
// in byte order; false when it cannot be read.
bool ListEntryNames(std::string_view directory, std::vector<std::string>& names);

// Renames from to to when nothing of that name exists; NameTaken leaves
// both as they were.
MoveResult MoveWithoutReplacing(std::string_view from, std::string_view to);

// A fresh directory that is handed over whole to the user gets the mode a
// new directory has (0777 less the umask).
bool GiveDirectoryUsualMode(std::string_view directory);

}  // namespace tav
