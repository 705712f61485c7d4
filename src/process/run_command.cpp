#include <string>

#include "platform/break_signals.h"
#include "platform/child_process.h"
#include "platform/directory_search.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "platform/program_search.h"
#include "platform/standard_streams.h"
#include "process/program_runner.h"
#include "process/swap_out.h"
#include "run/edition_hooks.h"
#include "text/string_utils.h"

namespace tav {
namespace {

// The interpreter that ships beside the program, when the edition has it
// built in: run in a copy of this program, which saves starting its
// program afresh (an exec and the C library's start) for every script.
bool RunsBuiltIn(const std::string& interpreter) {
  return InstalledEditionHooks().Interpreter != nullptr && IsCompanionProgram(interpreter, "tavcmd");
}

// The child, with the swap arena out of memory while it runs when the type
// allows it. An image that could not be written out is still in place:
// the child then runs as it would without swapping. The interpreter gets
// the command line after "/c" whole, so that the quotes around a name with
// blanks reach its own parser.
int RunChild(const std::string& program, const CommandStart& start, const ChildSetup& setup) {
  auto run = [&] {
    std::string_view arguments = start.Arguments;
    if (!start.ThroughInterpreter) return RunChildCommandLine(program, arguments, setup);
    if (RunsBuiltIn(program)) return RunBuiltInInterpreter(InstalledEditionHooks().Interpreter, program, arguments.substr(3), setup);
    return RunInterpreterCommand(program, arguments.substr(3), setup);
  };
  if (SwapAllowed && PrepareSwap(TempDir + "VOVOVER.$WP")) {
    int status = -1;
    bool swapped = SwapExec(run, status);
    SwapAllowed = false;
    ShutdownSwap();
    if (swapped) return status;
  }
  return run();
}

}  // namespace

CommandStart PlanCommand(std::string_view text) {
  while (!text.empty() && BlankSet.Contains(text.front())) text.remove_prefix(1);
  while (!text.empty() && BlankSet.Contains(text.back())) text.remove_suffix(1);
  CommandStart start;
  std::size_t blank = text.find(' ');
  start.Program = blank == std::string_view::npos ? text : text.substr(0, blank);
  start.Arguments = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
  if (start.Program.find('.') == std::string::npos) {
    start.Arguments = "/c " + start.Program + " " + start.Arguments;
    start.Program = CommandInterpreter;
    start.ThroughInterpreter = true;
  }
  return start;
}

int RunCommand(std::string_view line, CommandOutput output) {
  CommandStart start = PlanCommand(line);
  if (start.Program.empty()) return -1;  // nothing to start, as with an empty COMSPEC
  // A program named without a directory (a COMSPEC of a bare name) is looked
  // for beside the program when it ships with it, else along the search
  // path, never in the current directory, where anyone could have planted
  // one.
  std::string program = start.Program;
  if (DirectoryPart(program).empty()) {
    std::string companion = CompanionProgramPath(program);
    program = companion.empty() ? FindHostProgram(program, SearchPath, {}) : companion;
  }
  if (program.empty()) return -1;
  ChildSetup setup;
  // An unarchiver that asks (a password) reads its answer from standard
  // input: on a terminal the user answers. Without one, a pipe that stays
  // open would keep it waiting for ever, so the script gets an input that
  // ends at once instead; a file or a device given as input stays. The
  // pipes of the script's own lines are its own.
  HostFile input = kNoHostFile;
  if (!IsTerminalStream(StandardStream::Input) &&
      SeekHostFile(StandardHostFile(StandardStream::Input), 0, SeekFrom::Current) < 0) {
    input = OpenHostFile("NUL", FileAccess::Read);
    setup.Input = input;
  }
  HostFile null = kNoHostFile;
  if (output != CommandOutput::Shown) {
    null = OpenHostFile("NUL", FileAccess::Write);
    setup.ErrorOutput = null;
    if (output == CommandOutput::Hidden) setup.Output = null;
  }
  int status = RunChild(program, start, setup);
  if (null != kNoHostFile) CloseHostFile(null);
  if (input != kNoHostFile) CloseHostFile(input);
  // The interpreter ends itself by SIGINT when its user answered Y to
  // "Terminate batch job": the whole run stops before the next file.
  if (LastChildEndedByBreak()) NoteBreak();
  return status;
}

}  // namespace tav
