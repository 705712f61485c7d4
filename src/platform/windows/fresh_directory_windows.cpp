// Windows implementation of unpacking into a fresh directory. A reparse
// point (a symbolic link or junction) is an entry of its own: it is moved,
// replaced or removed as a directory entry, never entered or followed.
#include "platform/fresh_directory.h"

#include <algorithm>
#include <vector>

#include "platform/windows/wide_names.h"
#include "platform/windows/windows_internal.h"

namespace tav {
namespace {

struct Entry {
  std::string name;
  DWORD attributes = 0;
};

bool IsRealDirectory(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::vector<Entry> EntriesOf(const std::string& dir) {
  std::vector<Entry> entries;
  FindData data;
  HANDLE h = FindFirstFileU((dir + "*").c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return entries;
  do {
    std::string name = data.cFileName;
    if (name != "." && name != "..") entries.push_back({name, data.dwFileAttributes});
  } while (FindNextFileU(h, &data));
  FindClose(h);
  return entries;
}

// A link to a directory goes with RemoveDirectory, which removes the link.
bool RemoveEntry(const std::string& path, DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesU(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return RemoveDirectoryU(path.c_str()) != 0;
  return DeleteFileU(path.c_str()) != 0;
}

bool RemoveEntries(const std::string& dir) {
  bool removed = true;
  for (const Entry& e : EntriesOf(dir)) {
    std::string path = dir + e.name;
    if (IsRealDirectory(e.attributes)) removed = RemoveEntries(WithSeparator(path)) && removed;
    removed = RemoveEntry(path, e.attributes) && removed;
  }
  return removed;
}

bool MoveEntries(const std::string& from, const std::string& into, bool keep) {
  bool placed = true;
  for (const Entry& fresh : EntriesOf(from)) {
    std::string source = from + fresh.name, target = into + fresh.name;
    DWORD there = GetFileAttributesU(target.c_str());
    if (there == INVALID_FILE_ATTRIBUTES) {
      // Nothing there: without MOVEFILE_REPLACE_EXISTING an entry that
      // appears meanwhile is not replaced.
      placed = MoveFileExU(source.c_str(), target.c_str(), 0) && placed;
      continue;
    }
    if (IsRealDirectory(fresh.attributes) && IsRealDirectory(there)) {
      bool merged = MoveEntries(WithSeparator(source), WithSeparator(target), keep);
      if (merged) RemoveDirectoryU(source.c_str());  // not empty when keep dropped entries
      placed = merged && placed;
      continue;
    }
    if (keep) continue;  // what is there stays; the new entry is dropped
    if (IsRealDirectory(there)) {
      placed = false;  // a directory is never replaced
    } else if (fresh.attributes & FILE_ATTRIBUTE_DIRECTORY) {
      placed = RemoveEntry(target, there) && MoveFileExU(source.c_str(), target.c_str(), 0) && placed;
    } else if (there & FILE_ATTRIBUTE_DIRECTORY) {
      placed = RemoveEntry(target, there) && MoveFileExU(source.c_str(), target.c_str(), 0) && placed;
    } else {
      placed = MoveFileExU(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) && placed;
    }
  }
  return placed;
}

}  // namespace

std::string MakeFreshDirectory(std::string_view parent) {
  std::string base = WithSeparator(ResolveHostPath(parent.empty() ? std::string_view(".") : parent));
  DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 12);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    char name[16];
    wsprintfA(name, ".tav-%06lx", static_cast<unsigned long>((seed + attempt * 7919u) & 0xFFFFFF));
    std::string path = base + name;
    if (CreateDirectoryU(path.c_str(), nullptr)) return path;
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  FailWithLastError();
  return "";
}

bool MoveEntriesInto(std::string_view from, std::string_view into, bool keep) {
  std::string a = ResolveHostPath(from), b = ResolveHostPath(into);
  DWORD fa = GetFileAttributesU(a.c_str()), fb = GetFileAttributesU(b.c_str());
  if (fa == INVALID_FILE_ATTRIBUTES || !IsRealDirectory(fa) || fb == INVALID_FILE_ATTRIBUTES ||
      !(fb & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  return MoveEntries(WithSeparator(a), WithSeparator(b), keep);
}

bool RemoveTree(std::string_view path) {
  std::string real = ResolveHostPath(path);
  DWORD attributes = GetFileAttributesU(real.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return FailWithLastError();
  if (!IsRealDirectory(attributes)) return FailWithHostError(ERROR_DIRECTORY);
  bool removed = RemoveEntries(WithSeparator(real));
  return RemoveDirectoryU(real.c_str()) && removed;
}

bool ListEntryNames(std::string_view directory, std::vector<std::string>& names) {
  names.clear();
  std::string dir(directory);
  DWORD attributes = GetFileAttributesU(dir.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return FailWithLastError();
  if (!IsRealDirectory(attributes)) return FailWithHostError(ERROR_DIRECTORY);
  for (const Entry& e : EntriesOf(WithSeparator(dir))) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  return true;
}

MoveResult MoveWithoutReplacing(std::string_view from, std::string_view to) {
  std::string source(from), target(to);
  // Without MOVEFILE_REPLACE_EXISTING nothing of the new name is replaced;
  // a reparse point moves as itself.
  if (MoveFileExU(source.c_str(), target.c_str(), 0)) return MoveResult::Moved;
  DWORD e = GetLastError();
  if (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS) return MoveResult::NameTaken;
  FailWithHostError(e);
  return MoveResult::Failed;
}

// Windows directories carry no mode bits: what the target grants applies.
bool GiveDirectoryUsualMode(std::string_view) { return true; }

}  // namespace tav
