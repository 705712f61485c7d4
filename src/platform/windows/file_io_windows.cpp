// Windows implementation of the file interface. Names are case-insensitive
// natively; ResolveHostPath gives the spelling the file system keeps.
#include "platform/file_io.h"

#include <vector>

#include "platform/device_names.h"
#include "platform/directory_rules.h"
#include "platform/windows/wide_names.h"
#include "platform/windows/windows_internal.h"

namespace tav {
namespace {

// Kept per thread, so a failure in one thread does not overwrite the code another is about to
// read.
thread_local int lastDosError = 0;

// The spelling the directory keeps for component, or component itself.
std::string MatchComponent(const std::string& dir, const std::string& component) {
  // A search with a wildcard would return the name of some matching entry instead.
  if (HasWildcard(component)) return component;
  FindData found;
  HANDLE search = FindFirstFileU((dir + component).c_str(), &found);
  // A name that does not exist yet, such as a file about to be created, stays as typed.
  if (search == INVALID_HANDLE_VALUE) return component;
  FindClose(search);
  std::string real = found.cFileName;
  // A short 8.3 alias that names a long entry stays as typed.
  return real.size() == component.size() ? real : component;
}

// Sharing covers deletion, so others may rename or delete the file while it is open here. On
// failure the DOS error is set and kNoHostFile returned.
HostFile Open(std::string_view path, DWORD access, DWORD disposition, DWORD flags) {
  std::string real = ResolveHostPath(path);
  HANDLE h = CreateFileU(real.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         disposition, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    FailWithLastError();
    return kNoHostFile;
  }
  return FileOf(h);
}

// Records no error when the path is missing; callers see INVALID_FILE_ATTRIBUTES and go on to the
// real operation, which does, or just answer false.
DWORD Attributes(std::string_view path) { return GetFileAttributesU(ResolveHostPath(path).c_str()); }

}  // namespace

// Folds many host errors into few DOS codes. Whatever is not listed, a sharing violation for one,
// becomes kDosAccessDenied.
int DosErrorFromHost(int hostError) {
  switch (static_cast<DWORD>(hostError)) {
    case ERROR_SUCCESS: return kDosNoError;
    case ERROR_FILE_NOT_FOUND: return kDosFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return kDosPathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES: return kDosTooManyOpenFiles;
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_READY:
    case ERROR_BAD_UNIT: return kDosInvalidDrive;
    case ERROR_NO_MORE_FILES: return kDosNoMoreFiles;
    case ERROR_INVALID_HANDLE: return kDosFileNotOpen;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_WRITE_FAULT:
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return kDosWriteFault;
    case ERROR_READ_FAULT:
    case ERROR_CRC: return kDosReadFault;
    default: return kDosAccessDenied;
  }
}

int LastDosError() { return lastDosError; }
void SetLastDosError(int error) { lastDosError = error; }

// The host code is kept beside the DOS code because the mapping cannot be reversed, and the
// message text needs the original. SetLastDosError leaves it alone.
thread_local DWORD lastHostError = 0;

// Always returns false, so that a bool function can record the error and leave in one statement.
bool FailWithHostError(DWORD hostError) {
  lastDosError = DosErrorFromHost(static_cast<int>(hostError));
  lastHostError = hostError;
  return false;
}

// The system's text ends in a full stop and a line break, which are cut: "Access is denied."
// becomes "Access is denied". For a code without a text n is 0 and the number is shown instead.
std::string LastHostErrorText() {
  char text[512];
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, lastHostError, 0, text,
                           sizeof text, nullptr);
  std::string words(text, n);
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.' || words.back() == ' '))
    words.pop_back();
  return words.empty() ? "error " + std::to_string(lastHostError) : words;
}

HostFile StandardHostFile(StandardStream stream) {
  DWORD which = stream == StandardStream::Input    ? STD_INPUT_HANDLE
                : stream == StandardStream::Output ? STD_OUTPUT_HANDLE
                                                   : STD_ERROR_HANDLE;
  HANDLE h = GetStdHandle(which);
  // A process without such a stream gets a null handle.
  return h == nullptr ? kNoHostFile : FileOf(h);
}

// Works from left to right and looks each component up in the part already resolved, at the cost
// of one directory search per name. With "Temp" on disk and no new.txt in it, "C:\TEMP\new.txt"
// gives "C:\Temp\new.txt". Unless a device is named, the result is as long as the path given.
std::string ResolveHostPath(std::string_view path) {
  std::string given(path);
  if (auto device = HostDeviceFor(given)) return *device;
  // The root of the path (a drive "C:", "C:\", "\" or a share "\\host\share\")
  // stays as given; the components after it get the real spelling.
  std::size_t pos = 0;
  // "C:name" has no separator after the colon and stays relative to the drive's current directory.
  if (given.size() >= 2 && given[1] == ':') pos = 2;
  if (given.size() >= 2 && IsPathSeparator(given[0]) && IsPathSeparator(given[1]) && given[0] != ':') {
    // For "\\host\share\dir" the separators are found at 6 and then 12, so the lookup starts at
    // 13. With no separator after the share name the whole path is root.
    std::size_t shareEnd = given.find_first_of("\\/", 2);
    if (shareEnd != std::string::npos) shareEnd = given.find_first_of("\\/", shareEnd + 1);
    pos = shareEnd == std::string::npos ? given.size() : shareEnd + 1;
  } else if (pos < given.size() && (given[pos] == '\\' || given[pos] == '/')) {
    ++pos;
  }
  std::string result = given.substr(0, pos);
  while (pos < given.size()) {
    std::size_t next = given.find_first_of("\\/", pos);
    std::string component = given.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
    // Doubled separators give empty components; these and the dot names have no spelling to look
    // up.
    if (component.empty() || component == "." || component == "..")
      result += component;
    else
      result += MatchComponent(result, component);
    if (next == std::string::npos) break;
    // The separator is copied as typed, slash or backslash.
    result += given[next];
    pos = next + 1;
  }
  return result;
}

HostFile OpenHostFile(std::string_view path, FileAccess access) {
  DWORD rights = access == FileAccess::Read    ? GENERIC_READ
                 : access == FileAccess::Write ? GENERIC_WRITE
                                               : GENERIC_READ | GENERIC_WRITE;
  // A directory is refused here with access denied. A missing file passes this check, and Open
  // reports it.
  DWORD attributes = Attributes(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    FailWithHostError(ERROR_ACCESS_DENIED);
    return kNoHostFile;
  }
  return Open(path, rights, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
}

// Without FILE_FLAG_BACKUP_SEMANTICS a directory does not open at all.
HostFile OpenFoundHostFile(std::string_view path) {
  return Open(path, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
}

// The run's private directory lies in the user's own temporary directory,
// which other users cannot open: files there need no rights of their own.
HostFile CreateHostFile(std::string_view path) {
  // An existing file is emptied. The system refuses this for one that is hidden or a system file.
  return Open(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
}
HostFile CreatePrivateHostFile(std::string_view path) { return CreateHostFile(path); }

namespace {

// Reads until count bytes are in or the data ends; readOnce(at, n, done, read)
// reads once into at, done bytes into the whole, as ReadFile does.
template <typename ReadOnce>
long ReadFully(void* buffer, long count, ReadOnce readOnce) {
  long done = 0;
  char* p = static_cast<char*>(buffer);
  while (done < count) {
    DWORD n = 0;
    if (!readOnce(p + done, static_cast<DWORD>(count - done), done, n)) {
      DWORD e = GetLastError();
      if (e == ERROR_BROKEN_PIPE || e == ERROR_HANDLE_EOF) break;  // the writer is gone: the end
      // An invalid handle keeps its own code; other failures are reported as read faults.
      FailWithHostError(e == ERROR_INVALID_HANDLE ? e : ERROR_READ_FAULT);
      // Bytes that came in before the failure are returned, with the error already recorded; -1
      // means that nothing was read.
      return done > 0 ? done : -1;
    }
    if (n == 0) break;
    done += static_cast<long>(n);
  }
  return done;
}

}  // namespace

// Reads at the handle's own position and moves it. On a pipe the call waits until count bytes are
// in or the writer closes, since short reads are continued.
long ReadHostFile(HostFile file, void* buffer, long count) {
  return ReadFully(buffer, count, [file](char* at, DWORD n, long, DWORD& read) {
    return ReadFile(HandleOf(file), at, n, &read, nullptr);
  });
}

// An overlapped read on a handle opened for synchronous use reads at the
// offset given and waits for it.
long ReadHostFileAt(HostFile file, std::int64_t offset, void* buffer, long count) {
  return ReadFully(buffer, count, [file, offset](char* at, DWORD n, long done, DWORD& read) {
    OVERLAPPED where{};
    // Each further round starts behind the bytes already in. The position is split into halves:
    // 6442450944 gives OffsetHigh 1 and Offset 2147483648.
    std::uint64_t position = static_cast<std::uint64_t>(offset + done);
    where.Offset = static_cast<DWORD>(position & 0xFFFFFFFF);
    where.OffsetHigh = static_cast<DWORD>(position >> 32);
    // At the end of the file such a read fails with ERROR_HANDLE_EOF, which ReadFully takes as the
    // end. It also moves the handle's own position, so a ReadHostFile after it needs a seek first.
    return ReadFile(HandleOf(file), at, n, &read, &where);
  });
}

// Continues after short writes. If a later round fails, the count written so far is returned, so a
// caller must compare it with count and not only look for -1.
long WriteHostFile(HostFile file, const void* buffer, long count) {
  long done = 0;
  const char* p = static_cast<const char*>(buffer);
  while (done < count) {
    DWORD n = 0;
    // A write that succeeds with 0 bytes counts as a failure, or the loop would never end.
    if (!WriteFile(HandleOf(file), p + done, static_cast<DWORD>(count - done), &n, nullptr) || n == 0) {
      DWORD e = GetLastError();
      FailWithHostError(e == ERROR_INVALID_HANDLE ? e : ERROR_DISK_FULL);
      return done > 0 ? done : -1;
    }
    done += static_cast<long>(n);
  }
  return done;
}

// Returns the new position from the start. Moving beyond the end is allowed and does not enlarge
// the file by itself; moving before the start fails.
std::int64_t SeekHostFile(HostFile file, std::int64_t offset, SeekFrom from) {
  DWORD method = from == SeekFrom::Start ? FILE_BEGIN : from == SeekFrom::Current ? FILE_CURRENT : FILE_END;
  LARGE_INTEGER distance, result;
  distance.QuadPart = offset;
  if (!SetFilePointerEx(HandleOf(file), distance, &result, method)) {
    FailWithLastError();
    return -1;
  }
  return result.QuadPart;
}

std::int64_t HostFileSize(HostFile file) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(HandleOf(file), &size)) {
    FailWithLastError();
    return -1;
  }
  return size.QuadPart;
}

// SetEndOfFile cuts or extends at the current position, so that is moved to size and then put
// back. It may then lie beyond the end: at position 100, cutting to 40 leaves it at 100.
bool TruncateHostFile(HostFile file, std::int64_t size) {
  std::int64_t position = SeekHostFile(file, 0, SeekFrom::Current);
  if (position < 0 || SeekHostFile(file, size, SeekFrom::Start) < 0) return false;
  bool done = SetEndOfFile(HandleOf(file)) != 0;
  // Recorded before the seek below can change the system's last error.
  if (!done) FailWithLastError();
  SeekHostFile(file, position, SeekFrom::Start);
  return done;
}

bool CloseHostFile(HostFile file) {
  if (file == kNoHostFile) return FailWithHostError(ERROR_INVALID_HANDLE);
  if (!CloseHandle(HandleOf(file))) return FailWithLastError();
  return true;
}

// Devices and directories are refused before the system is asked; a missing file gets its error
// from DeleteFileU.
bool DeleteHostFile(std::string_view path) {
  if (DosDeviceOf(path) != DosDevice::None) return FailWithHostError(ERROR_ACCESS_DENIED);
  DWORD attributes = Attributes(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return FailWithHostError(ERROR_ACCESS_DENIED);
  if (!DeleteFileU(ResolveHostPath(path).c_str())) return FailWithLastError();
  return true;
}

// A device is refused on either side. With flags 0 a move to another volume fails too, as copying
// is not permitted.
bool RenameHostFile(std::string_view from, std::string_view to) {
  if (DosDeviceOf(from) != DosDevice::None || DosDeviceOf(to) != DosDevice::None)
    return FailWithHostError(ERROR_ACCESS_DENIED);
  // Without MOVEFILE_REPLACE_EXISTING an existing target is never replaced.
  if (!MoveFileExU(ResolveHostPath(from).c_str(), ResolveHostPath(to).c_str(), 0)) return FailWithLastError();
  return true;
}

bool MakeHostDirectory(std::string_view path) {
  if (!CreateDirectoryU(ResolveHostPath(path).c_str(), nullptr)) return FailWithLastError();
  return true;
}

// The system removes only an empty directory.
bool RemoveHostDirectory(std::string_view path) {
  if (!RemoveDirectoryU(ResolveHostPath(path).c_str())) return FailWithLastError();
  return true;
}

bool HostFileExists(std::string_view path) {
  if (DosDeviceOf(path) != DosDevice::None) return false;
  DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool HostDirectoryExists(std::string_view path) {
  if (DosDeviceOf(path) != DosDevice::None) return false;
  DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// MAX_PATH, less the final zero, for the whole and 255 for each name.
bool HostPathWithinLimits(std::string_view path) {
  // Lengths are counted in bytes of the path given; with MAX_PATH at 260 the longest that passes
  // has 259.
  if (path.size() >= MAX_PATH) return false;
  std::size_t start = 0;
  // The bound includes size() so that a path ending in a separator has its empty last name
  // checked; start then becomes size() + 1 and the loop ends.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    if (end - start > 255) return false;
    start = end + 1;
  }
  return true;
}

// The result ends in a separator, so a name can be appended directly. A drive root already has
// one, and ".\" stands in when the directory cannot be read.
std::string CurrentHostDirectory() {
  std::string dir = CurrentDirectoryU();
  if (dir.empty()) return ".\\";
  if (dir.empty() || !IsPathSeparator(dir.back())) dir += kPathSeparator;
  return dir;
}

bool SetCurrentHostDirectory(std::string_view path) {
  std::string real = ResolveHostPath(path);
  // An empty path is reported as not found without asking the system.
  if (real.empty()) {
    SetLastDosError(kDosPathNotFound);
    return false;
  }
  if (!SetCurrentDirectoryU(real.c_str())) return FailWithLastError();
  return true;
}

}  // namespace tav
