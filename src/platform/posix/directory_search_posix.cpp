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
#include <memory>

#include "platform/directory_rules.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "platform/name_masks.h"
#include "platform/posix/posix_internal.h"

namespace tav {
namespace {

void FillEntry(std::string_view name, const struct stat& st, FoundEntry& entry) {
  entry.Name = name;
  entry.Attributes = DosAttributesOf(name, st);
  entry.Size = st.st_size;
  entry.Time = DosTimeFromHost(st.st_mtime);
  entry.SpecialFile = !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

// Looks name up inside the listed directory when the search holds it open,
// else by its path; a link is followed, as stat follows it.
bool EntryFor(const DirectorySearch& search, const char* name, std::size_t length, FoundEntry& entry) {
  struct stat st;
  if (search.Listed.Fd >= 0) {
    if (fstatat(search.Listed.Fd, name, &st, 0) != 0) return false;  // a dangling link names nothing
  } else if (stat((search.Directory + name).c_str(), &st) != 0) {
    return false;
  }
  FillEntry(std::string_view(name, length), st, entry);
  return true;
}

// Holds name in search, after the others.
void HoldName(DirectorySearch& search, std::string_view name) {
  HeldName held;
  held.At = static_cast<std::uint32_t>(search.NameBytes.size());
  held.Length = static_cast<std::uint32_t>(name.size());
  for (std::size_t i = 0; i < 8; ++i)
    held.Key = held.Key << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
  search.NameBytes.append(name);
  search.NameBytes.push_back('\0');
  search.Names.push_back(held);
}

// Byte order of two held names. No name holds a NUL, so the keys' zero
// fill sorts a shorter name first, as a byte-wise comparison does.
bool HeldBefore(const std::string& bytes, const HeldName& a, const HeldName& b) {
  if (a.Key != b.Key) return a.Key < b.Key;
  if (a.Length <= 8 || b.Length <= 8) return a.Length < b.Length;
  return std::string_view(bytes.data() + a.At + 8, a.Length - 8) < std::string_view(bytes.data() + b.At + 8, b.Length - 8);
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

// Hands each name of the open directory fd to take with whether the
// directory says the entry is itself a directory (never a link to one), in
// the file system's order; false (errno set) when it cannot be read. On
// Linux the names come in large blocks straight from getdents64: a
// directory of 100,000 names is read in a few calls where readdir's small
// buffer takes hundreds, each of which walks the directory's index again.
template <typename Take>
bool ListDirectoryNames(int fd, Take take) {
#ifdef __linux__
  // A record of getdents64: inode (8 bytes), offset (8), record length
  // (2), type (1), then the name with its NUL.
  constexpr std::size_t kLengthAt = 16, kTypeAt = 18, kNameAt = 19;
  // Left unfilled: the kernel writes what it gives, and only the pages it
  // touches are ever made.
  constexpr std::size_t kBlock = 256 * 1024;
  std::unique_ptr<char[]> block(new char[kBlock]);
  for (;;) {
    long got = syscall(SYS_getdents64, fd, block.get(), kBlock);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    for (long at = 0; at < got;) {
      unsigned short length;
      std::memcpy(&length, block.get() + at + kLengthAt, sizeof length);
      take(std::string_view(block.get() + at + kNameAt), static_cast<unsigned char>(block[at + kTypeAt]) == DT_DIR);
      at += length;
    }
  }
  return true;
#else
  int own = dup(fd);
  DIR* d = own < 0 ? nullptr : fdopendir(own);
  if (!d) {
    if (own >= 0) close(own);
    return false;
  }
  while (dirent* e = readdir(d)) take(std::string_view(e->d_name), false);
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
    if (!real.empty()) HoldName(search, real);
  } else {
    search.Listed.Fd = open(opened.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A directory never matches where the mask leaves directories out:
    // one that the listing says is one is dropped without a look (a name
    // with a control character is still named).
    const bool directories = (attributeMask & kDirectoryAttribute) != 0;
    const bool listed = search.Listed.Fd >= 0 && ListDirectoryNames(search.Listed.Fd, [&](std::string_view entry, bool directory) {
      if (entry == "." || entry == ".." || !MatchesDosMask(entry, mask)) return;
      if (HasControlCharacter(entry))
        search.Skipped.emplace_back(entry);
      else if (directories || !directory)
        HoldName(search, entry);
    });
    if (!listed) {
      int error = errno;
      search.Listed.Close();
      SetLastDosError(error == ENOENT || error == ENOTDIR ? kDosPathNotFound : DosErrorFromHost(error));
      return false;
    }
    // Byte order, whatever the file system's.
    std::sort(search.Names.begin(), search.Names.end(),
              [&bytes = search.NameBytes](const HeldName& a, const HeldName& b) { return HeldBefore(bytes, a, b); });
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
    const HeldName& held = search.Names[search.Next++];
    if (EntryFor(search, search.NameBytes.data() + held.At, held.Length, entry) &&
        AttributesAllowed(entry.Attributes, search.AttributeMask))
      return true;
  }
  search.Names = std::vector<HeldName>();
  search.NameBytes = std::string();
  search.Listed.Close();
  SetLastDosError(kDosNoMoreFiles);
  return false;
}

void SearchHandle::Close() {
  if (Fd >= 0) close(Fd);
  Fd = -1;
}

}  // namespace tav
