// RunOptions: the parsed command line that every later step of a run reads.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host.h"
#include "text/counted_string.h"

namespace tav {

// The word lists are whole texts: the shell expands "tav *.zip -x" into as
// many words as there are files, and a list cut at a DOS size would be
// another list.
struct RunOptions {
  std::string ArchiveList;
  // ArchiveList as typed, before it is upper-cased: the file lookup prefers
  // the typed spelling (a.zip over A.ZIP where both exist).
  std::string TypedArchiveList;
  std::string OptionText;
  std::string FileMasks;
  std::uint8_t ActionCode = 0;  // 0..6, see ActionWords
  std::uint8_t ReplaceFlag = 0;
  std::uint8_t UsePathsFlag = 0;
  std::uint8_t IdentifyOnlyFlag = 0;
  std::uint8_t ShowConfigFlag = 0;
  std::uint8_t ForceCompileFlag = 0;
  std::uint8_t FastFlag = 0;
  std::uint8_t QuietFlag = 0;
  std::uint8_t QuieterFlag = 0;
  std::uint8_t SubversionsFlag = 1;
  std::uint8_t UnknownOptionFlag = 0;
  std::string UnknownOption;  // the first option word not recognised, as typed
  // From an option word, and a word longer than 255 characters is refused:
  // neither is ever longer than a DOS text, nor cut.
  std::string Password;
  std::string OutputPath;
};

enum ActionCodes : std::uint8_t {
  kActionExtract = 0,
  kActionExtractPaths = 1,
  kActionReplace = 2,
  kActionReplacePaths = 3,
  kActionTest = 4,
  kActionView = 5,
  kActionList = 6,
};

// The four configuration file names: source, string store, type records,
// identifier records. On POSIX a name may be a whole path, so 255, not 80.
struct ConfigurationFileNameSet {
  CountedString<255> Source = "TAV.DAT";
  CountedString<255> Strings = "TAV.ECS";
  CountedString<255> Types = "TAV.ECR";
  CountedString<255> Identifiers = "TAV.ECX";
};

// The POSIX editions' long options ("--formats"), taken out of the
// arguments before the command text is joined: they never reach the sorting
// of its words.
struct LongOptionSet {
  bool HelpFlag = false;
  bool VersionFlag = false;
  bool FormatsFlag = false;  // list the configured types and their programs
  bool FreshFlag = false;    // unpack each archive into a directory of its own
  bool JsonFlag = false;     // one JSON object per file on standard output
  bool StatusFlag = false;   // the exit code says whether the run worked
  // A lone "-" as the first word: the archive comes on standard input.
  // Anywhere else it stays a lone switch character, which changes nothing.
  bool StandardInputFlag = false;
  bool NestedFlag = false;      // extract the archives that an extraction gave, in turn
  bool NoProgressFlag = false;  // no progress line on a terminal
  std::string UnknownWord;  // the first "--" word that is none of them, its first 255 characters
};

// A blank inside one argument survives the splitting into words as this
// byte; it is a blank again wherever the text is used, so in a name or mask
// it matches only a blank.
inline constexpr char kProtectedBlank = '\x01';

inline std::string RestoreBlanks(std::string_view s) {
  std::string text(s);
  for (char& c : text)
    if (c == kProtectedBlank) c = ' ';
  return text;
}
inline std::string RestoreBlanks(const std::string& s) { return RestoreBlanks(std::string_view(s)); }
inline Text RestoreBlanks(const Text& s) { return Text(RestoreBlanks(s.View())); }

}  // namespace tav
