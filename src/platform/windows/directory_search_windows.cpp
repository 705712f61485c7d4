// Windows implementation of the directory search: FindFirstFile and
// FindNextFile over the directory, with TAV's own mask rules on top (the
// host's matching also tries the short 8.3 aliases of long names).
#include "platform/directory_search.h"

#include <algorithm>

#include "platform/directory_rules.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "platform/name_masks.h"
#include "platform/windows/wide_names.h"
#include "platform/windows/windows_internal.h"

namespace tav {

// The Windows search holds no directory open.
void SearchHandle::Close() { Fd = -1; }

namespace {

FoundEntry EntryOf(const FindData& data) {
  FoundEntry entry;
  entry.Name = std::string_view(data.cFileName);
  entry.Attributes = DosAttributesOf(data.dwFileAttributes);
  entry.Size = (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  entry.Time = DosTimeFromFileTime(data.ftLastWriteTime);
  entry.SpecialFile = (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0;
  return entry;
}

}  // namespace

bool FindFirstEntry(std::string_view pathMask, std::uint8_t attributeMask, DirectorySearch& search,
                    FoundEntry& entry) {
  search = DirectorySearch();
  std::string_view dirPart = DirectoryPart(pathMask);
  std::string_view mask = FileNamePart(pathMask);
  search.Directory = dirPart.empty() ? std::string() : ResolveHostPath(dirPart);
  if (mask.empty()) {
    SetLastDosError(kDosFileNotFound);
    return false;
  }
  FindData data;
  // A plain name is one entry; a mask lists the directory and matches here.
  std::string pattern = search.Directory + (HasWildcard(mask) ? std::string("*") : std::string(mask));
  HANDLE h = FindFirstFileU(pattern.c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD e = GetLastError();
    SetLastDosError(e == ERROR_FILE_NOT_FOUND || e == ERROR_NO_MORE_FILES ? kDosFileNotFound
                                                                          : DosErrorFromHost(static_cast<int>(e)));
    return false;
  }
  std::vector<FoundEntry> found;
  do {
    std::string_view name = data.cFileName;
    if (name == "." || name == "..") continue;
    if (HasWildcard(mask) && !MatchesDosMask(name, mask)) continue;
    if (HasControlCharacter(name)) {
      search.Skipped.emplace_back(name);
      continue;
    }
    FoundEntry e = EntryOf(data);
    if (AttributesAllowed(e.Attributes, attributeMask)) found.push_back(e);
  } while (FindNextFileU(h, &data));
  FindClose(h);
  std::sort(found.begin(), found.end(),
            [](const FoundEntry& a, const FoundEntry& b) { return a.Name.View() < b.Name.View(); });
  search.Entries = std::move(found);
  std::sort(search.Skipped.begin(), search.Skipped.end());
  if (search.Entries.empty()) {
    SetLastDosError(kDosFileNotFound);
    return false;
  }
  return FindNextEntry(search, entry);
}

bool FindNextEntry(DirectorySearch& search, FoundEntry& entry) {
  if (search.Next >= search.Entries.size()) {
    SetLastDosError(kDosNoMoreFiles);
    return false;
  }
  entry = search.Entries[search.Next++];
  return true;
}

}  // namespace tav
