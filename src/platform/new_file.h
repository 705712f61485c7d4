// Writing files whose names come from outside (an archive's directory):
// names are used exactly as given, never matched without regard to case,
// and no symbolic link under such a name is ever followed.
#pragma once

#include <string_view>

#include "platform/file_io.h"

namespace tav {

// Program: executable by whoever may read it; Private: for the owner only.
enum class NewFileMode { Data, Program, Private };

// Creates path, which must not exist in any form (a dangling symbolic link
// counts); read-write. Data files get mode 0666, programs 0777, less the
// umask; private files 0600.
HostFile CreateNewHostFile(std::string_view path, NewFileMode mode);

// Gives to the file from: whatever to names, a symbolic link included, is
// replaced as a directory entry, never written through. Both in one
// directory.
bool ReplaceHostFile(std::string_view from, std::string_view to);

enum class HostEntryKind { None, File, Link, Directory, Other };

struct HostEntry {
  HostEntryKind kind = HostEntryKind::None;
  bool readOnlyFlag = false;  // a regular file the owner may not write
};

// What the exact name path is, without following a symbolic link.
HostEntry LookUpHostEntry(std::string_view path);

}  // namespace tav
