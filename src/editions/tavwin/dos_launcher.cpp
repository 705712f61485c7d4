/*
 * Runs commands for the windowed edition, each in a console of its own, and shows a script's list
 * file. RunSessionCommand plans the line and picks one of three ways: the session file, the
 * command interpreter or the program itself. RunScriptSession takes the first way by wrapping the
 * script in a session file command, which RunThroughSessionFile takes apart again. A start that
 * fails comes back as 255, a value that a child's own exit code can also have.
 */
#include "editions/tavwin/dos_launcher.h"

#include <string>
#include <string_view>

#include "batch/run_batch_action.h"
#include "batch/script_quoting.h"
#include "platform/child_process.h"
#include "platform/console.h"
#include "platform/directory_search.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "platform/program_search.h"
#include "platform/window_break_key.h"
#include "process/program_runner.h"
#include "text/string_utils.h"
#include "editions/tavwin/list_file_lines.h"

namespace tav {
namespace {

constexpr std::string_view kSessionFile = "ZAROROZ.PIF";

// Ignores case, so .exe and .EXE count as the same ending.
bool SameWord(std::string_view a, std::string_view b) { return UpperText(Text(a)) == UpperText(Text(b)); }

bool EndsWith(std::string_view name, std::string_view ending) {
  return name.size() >= ending.size() && SameWord(name.substr(name.size() - ending.size()), ending);
}

std::string_view TrimmedBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  // Text of blanks alone ends here, since substr would throw on npos as its start.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The first word of a command text, quotes honoured, and the text after it.
std::size_t FirstWordEnd(std::string_view text) {
  // A blank inside quotes does not end the word: "a b" c gives 5, the index of the blank before c.
  // Without such a blank the result is the size of the text.
  bool quoted = false;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    else if (!quoted && text[i] == ' ') break;
  }
  return i;
}

// A program named without a directory is looked for along the search path,
// never in the current directory.
std::string ProgramToStart(std::string_view program) {
  if (!DirectoryPart(program).empty()) return std::string(program);
  return FindHostProgram(program, SearchPath, {});
}

// Each session's exit code; kNotStarted when there was nothing to start,
// which counts as a failure.
constexpr int kNotStarted = 255;

int RunInterpreterSession(std::string_view commandText) {
  std::string interpreter = ProgramToStart(CommandInterpreter);
  if (interpreter.empty()) return kNotStarted;
  ChildSetup session;
  session.OwnConsole = true;
  int code = RunInterpreterCommand(interpreter, commandText, session);
  // Negative results are folded into 255, so callers see one value for a start that failed.
  return code < 0 ? kNotStarted : code;
}

int RunProgramSession(std::string_view program, std::string_view arguments) {
  std::string path = ProgramToStart(program);
  if (path.empty()) return kNotStarted;
  ChildSetup session;
  session.OwnConsole = true;
  int code = RunChildCommandLine(path, arguments, session);
  return code < 0 ? kNotStarted : code;
}

int RunThroughSessionFile(std::string_view parameters) {
  std::string_view text = TrimmedBlanks(parameters);
  // A leading /C is dropped in either case: "/c go.bat x" becomes "go.bat x".
  if (text.size() >= 2 && SameWord(text.substr(0, 2), "/C")) text = TrimmedBlanks(text.substr(2));
  std::size_t end = FirstWordEnd(text);
  std::vector<std::string> first = SplitArguments(text.substr(0, end));
  if (first.empty()) return kNotStarted;
  // Skips the blank that ended the word. When the word fills the text, end + 1 would lie past its
  // end and substr would throw.
  std::string_view rest = end < text.size() ? text.substr(end + 1) : std::string_view();
  if (EndsWith(first[0], ".EXE") || EndsWith(first[0], ".COM")) {
    return RunProgramSession(first[0], rest);
  }
  // The directory of the program's path as the run holds it (cut at 255).
  const Text program(HostProgramPath());
  std::string pif = std::string(DirectoryPart(program.View())) + std::string(kSessionFile);
  // A real session file gets the command behind a /C of its own; otherwise the interpreter gets
  // the bare text.
  if (HostFileExists(pif)) {
    return RunInterpreterSession(CommandLineQuoted(pif) + " /C " + std::string(text));
  }
  return RunInterpreterSession(text);
}

int RunScriptSession(std::string_view scriptName) {
  return RunSessionCommand(std::string(kSessionFile) + " /C " + CommandLineQuoted(scriptName));
}

void ClearBreakKey() { ClearWindowBreakKey(); }

}  // namespace

BreakKeys WindowBreakKeys() { return BreakKeys{ClearBreakKey, ClearBreakKey, WindowBreakKeyPressed}; }

ScriptSessions DosSessions() { return ScriptSessions{RunScriptSession, ShowListFile}; }

int RunSessionCommand(std::string_view line) {
  CommandStart start = PlanCommand(line);
  std::string program = start.Program;
  if (program.empty()) return kNotStarted;
  // Recognised by file name before anything is started, so the command works even where no such
  // file exists.
  if (SameWord(FileNamePart(program), kSessionFile)) return RunThroughSessionFile(start.Arguments);
  // Drops the three characters of "/c " that open the planned arguments, as RunInterpreterSession
  // is given the bare command text.
  if (start.ThroughInterpreter) return RunInterpreterSession(std::string_view(start.Arguments).substr(3));
  return RunProgramSession(program, start.Arguments);
}

void ShowListFile(std::string_view listFile) {
  HostFile file = OpenHostFile(listFile, FileAccess::Read);
  if (file == kNoHostFile) return;
  std::string text;
  char buffer[4096];
  // Ends on zero or a negative count; what was read up to then is still shown.
  for (long n; (n = ReadHostFile(file, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  // Closed before the deletion below, because Windows can refuse to delete a file that is still
  // open.
  CloseHostFile(file);
  for (const std::string& line : ListFileLines(text)) WriteTextLine(ShownListLine(line));
  DeleteHostFile(listFile);
}

}  // namespace tav
