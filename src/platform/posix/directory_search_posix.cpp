// POSIX implementation of the directory search.
#include "platform/directory_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/directory_rules.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "platform/name_masks.h"
#include "platform/posix/posix_internal.h"

namespace tav {
namespace {

void FillEntry(const std::string& name, const struct stat& st, FoundEntry& entry) {
  entry.Name = name;
  entry.Attributes = DosAttributesOf(name, st);
  entry.Size = st.st_size;
  entry.Time = DosTimeFromHost(st.st_mtime);
  entry.SpecialFile = !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

bool EntryFor(const std::string& directory, const std::string& name, FoundEntry& entry) {
  std::string path = directory + name;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;  // a dangling link names nothing
  FillEntry(name, st, entry);
  return true;
}

// The one entry that a name without wildcards names in directory.
bool PlainEntry(const std::string& directory, std::string_view name, FoundEntry& entry,
                std::vector<std::string>& skipped) {
  if (name.empty()) return false;
  std::string real(FileNamePart(ResolveHostPath(directory + std::string(name))));
  if (real == "." || real == "..") return false;
  if (HasControlCharacter(real)) {
    struct stat st;
    if (stat((directory + real).c_str(), &st) == 0) skipped.push_back(real);
    return false;
  }
  return EntryFor(directory, real, entry);
}

}  // namespace

bool FindFirstEntry(std::string_view pathMask, std::uint8_t attributeMask, DirectorySearch& search,
                    FoundEntry& entry) {
  search = DirectorySearch();
  std::string_view dirPart = DirectoryPart(pathMask);
  std::string_view mask = FileNamePart(pathMask);
  search.Directory = dirPart.empty() ? std::string() : WithSeparator(ResolveHostPath(dirPart));
  const std::string opened = search.Directory.empty() ? std::string(".") : search.Directory;

  if (!HasWildcard(mask)) {
    // A plain name is one file: the exact spelling, else the first that
    // matches without regard to case, never several.
    // "NAME." is NAME without an extension, unless a name with the dot
    // exists.
    FoundEntry found;
    if (PlainEntry(search.Directory, mask, found, search.Skipped) ||
        (mask.size() > 1 && mask.back() == '.' && mask != ".." &&
         PlainEntry(search.Directory, mask.substr(0, mask.find_last_not_of('.') + 1), found, search.Skipped))) {
      if (AttributesAllowed(found.Attributes, attributeMask)) search.Entries.push_back(found);
    }
  } else {
    DIR* d = opendir(opened.c_str());
    if (!d) {
      SetLastDosError(errno == ENOENT || errno == ENOTDIR ? kDosPathNotFound : DosErrorFromHost(errno));
      return false;
    }
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name == "." || name == ".." || !MatchesDosMask(name, mask)) continue;
      if (HasControlCharacter(name))
        search.Skipped.push_back(std::move(name));
      else
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());  // byte order, whatever the file system's
    std::sort(search.Skipped.begin(), search.Skipped.end());
    // Each name is looked at from the directory already open, not walked to
    // again from the root.
    search.Entries.reserve(names.size());
    const int at = dirfd(d);
    for (const std::string& name : names) {
      struct stat st;
      if (fstatat(at, name.c_str(), &st, 0) != 0) continue;  // a dangling link names nothing
      FoundEntry& found = search.Entries.emplace_back();
      FillEntry(name, st, found);
      if (!AttributesAllowed(found.Attributes, attributeMask)) search.Entries.pop_back();
    }
    closedir(d);
  }
  if (search.Entries.empty()) {
    struct stat st;
    bool dirExists = stat(opened.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    SetLastDosError(dirExists ? kDosFileNotFound : kDosPathNotFound);
    return false;
  }
  return FindNextEntry(search, entry);
}

}  // namespace tav
