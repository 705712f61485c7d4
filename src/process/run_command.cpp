#include <string>

#include "platform/child_process.h"
#include "platform/directory_search.h"
#include "platform/program_search.h"
#include "process/program_runner.h"
#include "text/string_utils.h"

namespace tav {

CommandStart PlanCommand(Text line) {
  line = TrimText(line, BlankSet);
  CommandStart start;
  std::string_view text = line.View();
  std::size_t blank = text.find(' ');
  start.Program = blank == std::string_view::npos ? text : text.substr(0, blank);
  start.Arguments = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
  if (start.Program.View().find('.') == std::string_view::npos) {
    Text arguments = Text("/c ") + start.Program + " " + start.Arguments;
    start.Arguments = arguments;
    start.Program = CommandInterpreter;
    start.ThroughInterpreter = true;
  }
  return start;
}

void RunCommand(Text line) {
  CommandStart start = PlanCommand(line);
  // Without swapping (its own piece of work) SwapAllowed changes nothing here.
  if (start.Program.Empty()) return;  // nothing to start, as with an empty COMSPEC
  // A program named without a directory (a COMSPEC of a bare name) is looked
  // for along the search path, never in the current directory, where anyone
  // could have planted one.
  std::string program(start.Program.View());
  if (DirectoryPart(program).empty()) program = FindHostProgram(program, SearchPath.View(), {});
  if (program.empty()) return;
  // A child that cannot start is not reported.
  if (start.ThroughInterpreter) {
    // The interpreter gets the command line after "/c" whole, so that the
    // quotes around a name with blanks reach its own parser.
    RunInterpreterCommand(program, start.Arguments.View().substr(3));
  } else {
    RunChildCommandLine(program, start.Arguments.View());
  }
}

}  // namespace tav
