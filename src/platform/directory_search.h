// Find first / find next over one directory, in TAV's terms.
//
// The directory part of the search text is resolved without regard to case;
// the rest is a DOS mask. Entries come in byte order; names with control
// characters are skipped, and so are "." and "..". As under DOS, plain files
// (read-only and archive included) always match; hidden, system and
// directory entries match only when their bit is in the attribute mask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/counted_string.h"

namespace tav {

struct FoundEntry {
  Text Name;                     // the host's spelling
  std::uint8_t Attributes = 0;
  std::int64_t Size = 0;
  std::uint32_t Time = 0;        // packed DOS date and time
  // A host entry that is neither a file nor a directory (a FIFO, socket or
  // device): opening one may block or read without end.
  bool SpecialFile = false;
};

// The directory a POSIX search has listed, held open for its walk so that
// each name is looked at inside it rather than walked to from the root
// again. Moved, never copied; closed with the search (no-op on Windows).
struct SearchHandle {
  int Fd = -1;
  SearchHandle() = default;
  SearchHandle(const SearchHandle&) = delete;
  SearchHandle& operator=(const SearchHandle&) = delete;
  SearchHandle(SearchHandle&& other) noexcept : Fd(other.Fd) { other.Fd = -1; }
  SearchHandle& operator=(SearchHandle&& other) noexcept {
    if (this != &other) {
      Close();
      Fd = other.Fd;
      other.Fd = -1;
    }
    return *this;
  }
  ~SearchHandle() { Close(); }
  void Close();
};

// A name held by a POSIX search: its first eight bytes as a number that
// sorts as they do, and where it lies in the search's NameBytes.
struct HeldName {
  std::uint64_t Key = 0;
  std::uint32_t At = 0;
  std::uint32_t Length = 0;
};

// One search. A directory's names may be held, to sort them; on POSIX only
// the names are (a mask may match 100,000 files), back to back in one
// buffer, and each entry is looked at as the walk reaches it.
struct DirectorySearch {
  std::string Directory;         // host spelling, ends with the separator ("" = current)
  std::string NameBytes;         // POSIX: the matching names, each ended by a NUL
  std::vector<HeldName> Names;   // POSIX: where they lie, in byte order
  SearchHandle Listed;           // POSIX: the directory they were listed from
  std::uint8_t AttributeMask = 0;
  std::vector<FoundEntry> Entries;  // Windows: the matching entries, in byte order
  std::size_t Next = 0;
  // Names that match but hold a control character, left out: the caller
  // says so.
  std::vector<std::string> Skipped;
};

// Fills search with every match of pathMask and returns the first in entry;
// false (DOS error 2 or 3) when nothing matches.
bool FindFirstEntry(std::string_view pathMask, std::uint8_t attributeMask, DirectorySearch& search,
                    FoundEntry& entry);
// The next match; false (DOS error 18, no more files) at the end.
bool FindNextEntry(DirectorySearch& search, FoundEntry& entry);

// "dir/sub/" of "dir/sub/name": up to and including the last separator.
std::string_view DirectoryPart(std::string_view path);
std::string_view FileNamePart(std::string_view path);

}  // namespace tav
