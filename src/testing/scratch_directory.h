// For tests only: a fresh directory below the system's temporary one,
// removed with everything in it when the object goes, and small file
// helpers.
#pragma once

#include <string>
#include <vector>

#include "platform/host.h"

namespace tavtest {

struct ScratchDirectory {
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  std::string path;  // without a trailing separator
  std::string File(const std::string& name) const { return path + tav::kPathSeparator + name; }

 private:
  std::string made_;
};

// The same directory for units that join names straight onto it: its path
// ends with the separator.
struct UnitScratch : ScratchDirectory {
  UnitScratch() { path += tav::kPathSeparator; }
  std::string operator/(const std::string& name) const { return path + name; }
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
// Also true for a link whose target is missing.
bool FileExists(const std::string& path);
// The names in a directory, sorted, without "." and ".."; none when it
// cannot be read.
std::vector<std::string> ListDirectory(const std::string& path);
void MakeDirectories(const std::string& path);

// The names the unit tests use for the same helpers.
inline void WriteBytes(const std::string& path, const std::string& bytes) { WriteFile(path, bytes); }
inline std::string ReadBytes(const std::string& path) { return ReadFile(path); }
inline bool Exists(const std::string& path) { return FileExists(path); }
inline std::vector<std::string> NamesIn(const std::string& dir) { return ListDirectory(dir); }

// The lines of a text, split at LF; a CR anywhere fails the caller's check.
std::vector<std::string> Lines(const std::string& text);

}  // namespace tavtest
