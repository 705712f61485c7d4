/*
 * Turns a file argument of a command into the list of plain files it stands for, and writes such
 * names back as command text. FilesPatternFor first widens a directory to a mask, then MatchFiles
 * runs the directory search and filters it.
 */
#include "shell/file_matching.h"

#include "platform/directory_search.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"

namespace tav {

bool HasMaskCharacters(std::string_view name) {
  return FileNamePart(name).find_first_of("*?") != std::string_view::npos;
}

std::string FilesPatternFor(std::string_view name) {
  std::string pattern(name);
  if (!HostDirectoryExists(pattern)) return pattern;
  return WithSeparator(pattern) + "*";
}

std::vector<MatchedFile> MatchFiles(std::string_view pattern, bool includeHidden) {
  std::vector<MatchedFile> files;
  if (FileNamePart(pattern).empty()) return files;
  // A name without a mask asks for one exact file, so it is found even when hidden.
  bool hidden = includeHidden || !HasMaskCharacters(pattern);
  DirectorySearch search;
  FoundEntry entry;
  bool found = FindFirstEntry(pattern, hidden ? kHiddenAttribute : 0, search, entry);
  while (found) {
    if ((entry.Attributes & kDirectoryAttribute) == 0) files.push_back(MatchedFile{search.Directory, entry.Name.Str()});
    found = FindNextEntry(search, entry);
  }
  return files;
}

// A name such as a"b comes back as "a""b", while one with no special character is returned
// unchanged.
std::string QuoteNameForCommand(std::string_view name) {
  if (name.find_first_of(" \t\"<>|") == std::string_view::npos) return std::string(name);
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace tav
