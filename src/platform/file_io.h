// Files and directories in TAV's own terms. This header is the host
// interface: everything below it that touches the operating system lives in
// one implementation file per host (file_io_posix.cpp, file_io_windows.cpp).
//
// Paths given by users or the configuration are matched against the file
// system without regard to case, component by component; an exact spelling
// wins. "NUL" and "CON" standing alone are the null device and the console.
// Failures return -1 or false and leave a DOS error number for LastDosError.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace tav {

// An open host file: a descriptor on POSIX, a handle on Windows.
struct HostFile {
  HostHandle Handle = kNoHostHandle;
  friend constexpr bool operator==(HostFile, HostFile) = default;
};
inline constexpr HostFile kNoHostFile{};

enum class StandardStream { Input = 0, Output = 1, Error = 2 };
// The program's standard input, output or error output as it is now.
HostFile StandardHostFile(StandardStream stream);

enum class FileAccess { Read, Write, ReadWrite };
enum class SeekFrom { Start, Current, End };

// DOS error numbers that host errors map to.
enum DosError : int {
  kDosNoError = 0,
  kDosFileNotFound = 2,
  kDosPathNotFound = 3,
  kDosTooManyOpenFiles = 4,
  kDosAccessDenied = 5,
  kDosInvalidDrive = 15,
  kDosNoMoreFiles = 18,
  kDosReadFault = 100,
  kDosWriteFault = 101,
  kDosFileNotOpen = 103,
};

HostFile OpenHostFile(std::string_view path, FileAccess access);
// Opens for reading a file that a directory search has found as a file:
// without the look that refuses a directory, which the search has made. A
// directory put there since reads as empty.
HostFile OpenFoundHostFile(std::string_view path);
// Creates or truncates; read-write. Private files, and every file created
// inside the run's private directory, get mode 0600.
HostFile CreateHostFile(std::string_view path);
HostFile CreatePrivateHostFile(std::string_view path);
long ReadHostFile(HostFile file, void* buffer, long count);
// Reads from offset without moving the file position (one call where a
// seek and a read would take two).
long ReadHostFileAt(HostFile file, std::int64_t offset, void* buffer, long count);
long WriteHostFile(HostFile file, const void* buffer, long count);
// The first limit bytes of a small file the run's programs leave for each
// other (a note, a list of names); empty when it cannot be opened.
std::string ReadHostFileText(std::string_view path, std::size_t limit);
std::int64_t SeekHostFile(HostFile file, std::int64_t offset, SeekFrom from);
std::int64_t HostFileSize(HostFile file);
bool TruncateHostFile(HostFile file, std::int64_t size);
bool CloseHostFile(HostFile file);

// The device names NUL and CON are never deleted or renamed.
bool DeleteHostFile(std::string_view path);
// Never replaces an existing file.
bool RenameHostFile(std::string_view from, std::string_view to);
bool MakeHostDirectory(std::string_view path);
// Makes path with every missing parent (each level matched without regard
// to case first); true when it is a directory afterwards.
bool MakeHostDirectoryPath(std::string_view path);
bool RemoveHostDirectory(std::string_view path);
bool HostFileExists(std::string_view path);      // a regular file
bool HostLinkExists(std::string_view path);      // a symbolic link, wherever it points
bool HostDirectoryExists(std::string_view path);

// The host's spelling of path: each existing component is replaced by the
// entry that matches it exactly, else by the first (in byte order) that
// matches it without regard to case. Components that match nothing stay as
// given, so the result is also the name to create.
std::string ResolveHostPath(std::string_view path);

// True when the host can name path: every component within the host's
// longest name and the whole within its longest path.
bool HostPathWithinLimits(std::string_view path);

// The current directory, ending with the separator.
std::string CurrentHostDirectory();
bool SetCurrentHostDirectory(std::string_view path);

int LastDosError();
void SetLastDosError(int error);
// The host's own words for the last error of a file call ("No space left
// on device"), for messages that say why.
std::string LastHostErrorText();
// Translates a host error (errno, GetLastError) at the host boundary.
int DosErrorFromHost(int hostError);

}  // namespace tav
