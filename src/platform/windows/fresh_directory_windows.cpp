// Windows implementation of unpacking into a fresh directory. A reparse
// point (a symbolic link or junction) is an entry of its own: it is moved,
// replaced or removed as a directory entry, never entered or followed.
#include "platform/fresh_directory.h"

#include <algorithm>
#include <vector>

#include "platform/directory_search.h"
#include "platform/file_io.h"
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

// false when the directory cannot be read through to its end: an empty
// list must never stand for a directory that could not be read.
bool EntriesOf(const std::string& dir, std::vector<Entry>& entries) {
  entries.clear();
  FindData data;
  HANDLE h = FindFirstFileU((dir + "*").c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return FailWithLastError();
  do {
    std::string name = data.cFileName;
    if (name != "." && name != "..") entries.push_back({name, data.dwFileAttributes});
  } while (FindNextFileU(h, &data));
  DWORD e = GetLastError();
  FindClose(h);
  return e == ERROR_NO_MORE_FILES || FailWithHostError(e);
}

// A link to a directory goes with RemoveDirectory, which removes the link.
bool RemoveEntry(const std::string& path, DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesU(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return RemoveDirectoryU(path.c_str()) != 0 || FailWithLastError();
  return DeleteFileU(path.c_str()) != 0 || FailWithLastError();
}

// Stops at the first error: nothing more goes once something could not be
// looked at.
bool RemoveEntries(const std::string& dir) {
  std::vector<Entry> entries;
  if (!EntriesOf(dir, entries)) return false;
  for (const Entry& e : entries) {
    std::string path = dir + e.name;
    if (IsRealDirectory(e.attributes) && !RemoveEntries(WithSeparator(path))) return false;
    if (!RemoveEntry(path, e.attributes)) return false;
  }
  return true;
}

// Empty directories below a directory go, deepest first; a reparse point
// is never entered.
void RemoveEmptyDirectoriesIn(const std::string& directory) {
  std::vector<Entry> entries;
  if (!EntriesOf(directory, entries)) return;
  for (const Entry& e : entries) {
    if (!IsRealDirectory(e.attributes)) continue;
    std::string path = directory + e.name;
    RemoveEmptyDirectoriesIn(WithSeparator(path));
    RemoveDirectoryU(path.c_str());  // fails, as it should, when something is left in it
  }
}

// A reparse point below the target (a link or junction, in the fresh
// directory or in the target) is an entry of its own, never entered.
bool MoveEntries(const std::string& from, const std::string& into, PlaceMode mode,
                 std::vector<std::string>* kept = nullptr, const std::string& prefix = std::string()) {
  std::vector<Entry> entries;
  if (!EntriesOf(from, entries)) return false;
  bool placed = true;
  for (const Entry& fresh : entries) {
    std::string source = from + fresh.name, target = into + fresh.name;
    DWORD there = GetFileAttributesU(target.c_str());
    if (there == INVALID_FILE_ATTRIBUTES) {
      // Nothing there: without MOVEFILE_REPLACE_EXISTING an entry that
      // appears meanwhile is not replaced.
      placed = (MoveFileExU(source.c_str(), target.c_str(), 0) || FailWithLastError()) && placed;
      continue;
    }
    if (IsRealDirectory(fresh.attributes) && IsRealDirectory(there)) {
      bool merged = MoveEntries(WithSeparator(source), WithSeparator(target), mode, kept, prefix + fresh.name + "\\");
      // Not empty when entries were dropped or left behind.
      if (merged && !RemoveDirectoryU(source.c_str()) && mode == PlaceMode::Replace) merged = FailWithLastError();
      placed = merged && placed;
      continue;
    }
    if (mode == PlaceMode::KeepExisting) {  // what is there stays; the new entry is dropped
      if (kept != nullptr) kept->push_back(prefix + fresh.name);
      continue;
    }
    if (mode == PlaceMode::FreeNamesOnly || IsRealDirectory(there)) {
      placed = false;  // left behind; a directory is never replaced
    } else if ((fresh.attributes & FILE_ATTRIBUTE_DIRECTORY) || (there & FILE_ATTRIBUTE_DIRECTORY)) {
      placed = RemoveEntry(target, there) && (MoveFileExU(source.c_str(), target.c_str(), 0) || FailWithLastError()) &&
               placed;
    } else {
      placed = (MoveFileExU(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) || FailWithLastError()) &&
               placed;
    }
  }
  return placed;
}

// A directory held open without FILE_SHARE_DELETE: no other process can
// rename, remove or swap it while the handle is open.
HostHandle HoldDirectory(const std::string& path) {
  HANDLE h = CreateFileU(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    FailWithLastError();
    return kNoHostHandle;
  }
  return reinterpret_cast<HostHandle>(h);
}

void Release(HostHandle& handle) {
  if (handle != kNoHostHandle) ::CloseHandle(reinterpret_cast<HANDLE>(handle));
  handle = kNoHostHandle;
}

}  // namespace

FreshPlacement::~FreshPlacement() {
  Release(fresh_);
  Release(target_);
}

bool FreshPlacement::Begin(std::string_view target) {
  std::string path = ResolveHostPath(target.empty() ? std::string_view(".") : target);
  if (!MakeHostDirectoryPath(path)) return false;
  target_ = HoldDirectory(path);
  if (target_ == kNoHostHandle) return false;
  freshPath_ = MakeFreshDirectory(path);
  if (freshPath_.empty()) return false;
  freshName_ = std::string(FileNamePart(freshPath_));
  fresh_ = HoldDirectory(freshPath_);
  if (fresh_ == kNoHostHandle) return false;
  // What was made a moment ago must still be a directory of its own.
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(reinterpret_cast<HANDLE>(fresh_), &info)) return FailWithLastError();
  if (!IsRealDirectory(info.dwFileAttributes)) return FailWithHostError(ERROR_DIRECTORY);
  return true;
}

HostFile FreshPlacement::NewFile(std::string_view name) {
  std::string path = WithSeparator(freshPath_) + std::string(name);
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE h = CreateFileU(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    FailWithLastError();
    return kNoHostFile;
  }
  return FileOf(h);
}

bool FreshPlacement::ListFresh(std::vector<std::string>& names) { return ListEntryNames(freshPath_, names); }

bool FreshPlacement::FreshEntryIsDirectory(std::string_view entry) {
  DWORD attributes = GetFileAttributesU((WithSeparator(freshPath_) + std::string(entry)).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && IsRealDirectory(attributes);
}

MoveResult FreshPlacement::MoveEntryOut(std::string_view entry, std::string_view name) {
  std::string into = freshPath_.substr(0, freshPath_.size() - freshName_.size());
  return MoveWithoutReplacing(WithSeparator(freshPath_) + std::string(entry), into + std::string(name));
}

MoveResult FreshPlacement::MoveWhole(std::string_view name) {
  std::string into = freshPath_.substr(0, freshPath_.size() - freshName_.size());
  Release(fresh_);  // our own handle would keep it where it is
  MoveResult moved = MoveWithoutReplacing(freshPath_, into + std::string(name));
  if (moved == MoveResult::Moved) {
    freshName_ = name;
    freshPath_ = into + freshName_;
  }
  return moved;
}

bool FreshPlacement::Enter() {
  herePath_ = CurrentHostDirectory();
  return SetCurrentDirectoryU(freshPath_.c_str()) || FailWithLastError();
}

void FreshPlacement::Leave() {
  if (!herePath_.empty()) SetCurrentHostDirectory(herePath_);
}

bool FreshPlacement::Place(PlaceMode mode, std::vector<std::string>* kept) {
  std::string into = freshPath_.substr(0, freshPath_.size() - freshName_.size());
  return MoveEntries(WithSeparator(freshPath_), into, mode, kept);
}

void FreshPlacement::RemoveEmptyDirectories() { RemoveEmptyDirectoriesIn(WithSeparator(freshPath_)); }

bool FreshPlacement::Remove() { return RemoveEntries(WithSeparator(freshPath_)) && RemoveIfEmpty(); }

bool FreshPlacement::RemoveIfEmpty() {
  // Our own handle would keep it.
  Release(fresh_);
  return RemoveDirectoryU(freshPath_.c_str()) || FailWithLastError();
}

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

bool MoveEntriesInto(std::string_view from, std::string_view into, PlaceMode mode) {
  std::string a = ResolveHostPath(from), b = ResolveHostPath(into);
  DWORD fa = GetFileAttributesU(a.c_str()), fb = GetFileAttributesU(b.c_str());
  if (fa == INVALID_FILE_ATTRIBUTES || !IsRealDirectory(fa) || fb == INVALID_FILE_ATTRIBUTES ||
      !(fb & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  return MoveEntries(WithSeparator(a), WithSeparator(b), mode);
}

bool RemoveTree(std::string_view path) {
  std::string real = ResolveHostPath(path);
  DWORD attributes = GetFileAttributesU(real.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return FailWithLastError();
  if (!IsRealDirectory(attributes)) return FailWithHostError(ERROR_DIRECTORY);
  return RemoveEntries(WithSeparator(real)) && (RemoveDirectoryU(real.c_str()) || FailWithLastError());
}

bool ListEntryNames(std::string_view directory, std::vector<std::string>& names) {
  names.clear();
  std::string dir(directory);
  DWORD attributes = GetFileAttributesU(dir.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return FailWithLastError();
  if (!IsRealDirectory(attributes)) return FailWithHostError(ERROR_DIRECTORY);
  std::vector<Entry> entries;
  if (!EntriesOf(WithSeparator(dir), entries)) return false;
  for (const Entry& e : entries) names.push_back(e.name);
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
