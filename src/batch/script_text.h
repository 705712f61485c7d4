// The lines of one batch script: head lines, the template's lines with
// their keywords expanded, tail lines. Pure text work; the caller writes
// the file and runs it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "batch/script_context.h"
#include "text/counted_string.h"

namespace tav {

// Looks a program up; true when found, with found the path to run (whole:
// a directory of PATH may be deep).
using ProgramFinder = std::function<bool(const Text& name, std::string& found)>;

// What the writer reads besides the ScriptContext.
struct ScriptSetup {
  std::uint8_t TypeFlags = 0;
  bool QuieterFlag = false;
  bool FourDos = false;
  std::string FileMasks;
  std::string TempDir;
  std::string AnswerBase;
  Text NameStamp;
  Text EndLabel;
  Text ProgramName;     // the type's primary program string
  Text AltProgramName;  // the alternative, or the primary when that is empty
  ProgramFinder FindProgram;
  // Set by an edition that shows the unarchiver's output after the script
  // (the windowed one): #CLS clears the session's screen, and #CAP, #LST and
  // #PIP send the output into this file also without Q.
  std::string ListFile;
};

inline constexpr int kScriptWritten = 0;
inline constexpr int kScriptProgramMissing = 2;
// A text put into a line holds a CR or LF, which would end that line and
// make the rest of the text a command, or a Ctrl-Z, which ends a batch file
// there: no line is given.
inline constexpr int kScriptLineBreak = 3;

struct ScriptText {
  int Result = kScriptWritten;
  std::vector<std::string> Lines;  // without line ends
  // Which of the type's programs the lines run (#UNP, #ALT): the one that a
  // failed script is reported for.
  bool RunsMain = false;
  bool RunsAlternative = false;
};

// Builds the script for an expanded template (variables already replaced,
// keyword pairs still in place). Sets context.WorkPath when the archive
// gets a temporary name. Result kScriptProgramMissing when #UNP or #ALT
// names a program that is not found; the lines are then incomplete.
// Result kScriptLineBreak, with no lines, when a line would hold a CR, LF
// or Ctrl-Z.
ScriptText BuildScriptText(std::string_view expandedTemplate, ScriptContext& context, const ScriptSetup& setup);

}  // namespace tav
