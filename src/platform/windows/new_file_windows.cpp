// Windows implementation of new files under exact names. CREATE_NEW fails
// on every existing entry, a link included; a replacement moves the new
// file over the directory entry, never writing through a link.
#include "platform/new_file.h"

#include <string>

#include "platform/windows/wide_names.h"
#include "platform/windows/windows_internal.h"

namespace tav {

HostFile CreateNewHostFile(std::string_view path, NewFileMode) {
  std::string name(path);
  HANDLE h = CreateFileU(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    FailWithLastError();
    return kNoHostFile;
  }
  return FileOf(h);
}

bool ReplaceHostFile(std::string_view from, std::string_view to) {
  std::string source(from);
  std::string target(to);
  if (!MoveFileExU(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return FailWithLastError();
  return true;
}

HostEntry LookUpHostEntry(std::string_view path) {
  std::string name(path);
  HostEntry entry;
  DWORD attributes = GetFileAttributesU(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return entry;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    entry.kind = HostEntryKind::Link;
  } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    entry.kind = HostEntryKind::Directory;
  } else if (attributes & FILE_ATTRIBUTE_DEVICE) {
    entry.kind = HostEntryKind::Other;
  } else {
    entry.kind = HostEntryKind::File;
    entry.readOnlyFlag = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  }
  return entry;
}

}  // namespace tav
