// POSIX implementation of the directory search.
#include "platform/directory_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/syscall.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>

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

// The real spelling of the one entry that a name without wildcards names in
// directory; empty when there is none. A name with a control character is
// put into skipped instead.
std::string PlainName(const std::string& directory, std::string_view name, std::vector<std::string>& skipped) {
  if (name.empty()) return std::string();
  std::string real(FileNamePart(ResolveHostPath(directory + std::string(name))));
  struct stat st;
  if (real == "." || real == ".." || stat((directory + real).c_str(), &st) != 0) return std::string();
  if (HasControlCharacter(real)) {
    skipped.push_back(real);
    return std::string();
  }
  return real;
}

// Hands each name of the directory to take, in the file system's order;
// false (errno set) when it cannot be read. On Linux the names come in
// large blocks straight from getdents64: a directory of 100,000 names is
// read in a few calls where readdir's small buffer takes hundreds, each of
// which walks the directory's index again.
template <typename Take>
bool ListDirectoryNames(const std::string& directory, Take take) {
#ifdef __linux__
  int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // A record of getdents64: inode (8 bytes), offset (8), record length
  // (2), type (1), then the name with its NUL.
  constexpr std::size_t kLengthAt = 16, kNameAt = 19;
  constexpr std::size_t kBlock = 256 * 1024;
  std::vector<char> block(kBlock);
  for (;;) {
    long got = syscall(SYS_getdents64, fd, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int error = errno;
      close(fd);
      errno = error;
      return false;
    }
    if (got == 0) break;
    for (long at = 0; at < got;) {
      unsigned short length;
      std::memcpy(&length, block.data() + at + kLengthAt, sizeof length);
      take(std::string_view(block.data() + at + kNameAt));
      at += length;
    }
  }
  close(fd);
  return true;
#else
  DIR* d = opendir(directory.c_str());
  if (!d) return false;
  while (dirent* e = readdir(d)) take(std::string_view(e->d_name));
  closedir(d);
  return true;
#endif
}

}  // namespace

bool FindFirstEntry(std::string_view pathMask, std::uint8_t attributeMask, DirectorySearch& search,
                    FoundEntry& entry) {
  search = DirectorySearch();
  search.AttributeMask = attributeMask;
  std::string_view dirPart = DirectoryPart(pathMask);
  std::string_view mask = FileNamePart(pathMask);
  search.Directory = dirPart.empty() ? std::string() : WithSeparator(ResolveHostPath(dirPart));
  const std::string opened = search.Directory.empty() ? std::string(".") : search.Directory;

  if (!HasWildcard(mask)) {
    // A plain name is one file: the exact spelling, else the first that
    // matches without regard to case, never several.
    // "NAME." is NAME without an extension, unless a name with the dot
    // exists.
    std::string real = PlainName(search.Directory, mask, search.Skipped);
    if (real.empty() && search.Skipped.empty() && mask.size() > 1 && mask.back() == '.' && mask != "..")
      real = PlainName(search.Directory, mask.substr(0, mask.find_last_not_of('.') + 1), search.Skipped);
    if (!real.empty()) search.Names.push_back(std::move(real));
  } else {
    const bool listed = ListDirectoryNames(opened, [&](std::string_view entry) {
      if (entry == "." || entry == ".." || !MatchesDosMask(entry, mask)) return;
      if (HasControlCharacter(entry))
        search.Skipped.emplace_back(entry);
      else
        search.Names.emplace_back(entry);
    });
    if (!listed) {
      SetLastDosError(errno == ENOENT || errno == ENOTDIR ? kDosPathNotFound : DosErrorFromHost(errno));
      return false;
    }
    std::sort(search.Names.begin(), search.Names.end());  // byte order, whatever the file system's
    std::sort(search.Skipped.begin(), search.Skipped.end());
  }
  if (FindNextEntry(search, entry)) return true;
  struct stat st;
  bool dirExists = stat(opened.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  SetLastDosError(dirExists ? kDosFileNotFound : kDosPathNotFound);
  return false;
}

bool FindNextEntry(DirectorySearch& search, FoundEntry& entry) {
  while (search.Next < search.Names.size()) {
    // Each name is held only until the walk passes it.
    std::string name = std::move(search.Names[search.Next++]);
    if (EntryFor(search.Directory, name, entry) && AttributesAllowed(entry.Attributes, search.AttributeMask))
      return true;
  }
  search.Names = std::vector<std::string>();
  SetLastDosError(kDosNoMoreFiles);
  return false;
}

}  // namespace tav
