// The files a name or mask of an internal command stands for. Only plain
// files ever match: a mask never reaches into directories.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tav {

struct MatchedFile {
  std::string directory;  // host spelling, ends with the separator ("" = current)
  std::string name;       // host spelling
  std::string Path() const { return directory + name; }
};

bool HasMaskCharacters(std::string_view name);

// A directory named alone stands for the files in it ("dir/*"); any other
// name for itself.
std::string FilesPatternFor(std::string_view name);

// Files matching pattern, in byte order. Hidden files ("." names) match a
// mask only with includeHidden; a plain name finds them always.
std::vector<MatchedFile> MatchFiles(std::string_view pattern, bool includeHidden = false);

// A file name put into a command for FOR: in double quotes (a quote doubled)
// when it holds a blank, a tab, a double quote, "<", ">" or "|".
std::string QuoteNameForCommand(std::string_view name);

}  // namespace tav
