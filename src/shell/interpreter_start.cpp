#include "shell/interpreter_start.h"

#include "platform/console.h"
#include "platform/file_io.h"
#include "platform/interrupt_key.h"
#include "platform/standard_streams.h"
#include "shell/batch_runner.h"
#include "shell/environment_sync.h"
#include "shell/shell_state.h"

namespace tav {
namespace {

// "tavcmd FILE": the file as given, else with ".BAT"; not searched along
// PATH, as a shell runs a script named on its command line.
std::string BatchFileFor(const std::string& name) {
  if (HostFileExists(name)) return ResolveHostPath(name);
  if (HostFileExists(name + ".BAT")) return ResolveHostPath(name + ".BAT");
  return std::string();
}

void RunPrompt() {
  bool terminal = IsTerminalStream(StandardStream::Input);
  while (!Shell.exitRequested) {
    if (terminal && Shell.echoOn) WriteText(ShellPrompt());
    std::string line;
    if (!ReadStandardInputLine(line)) {
      if (TakeInterruptKey()) {  // Ctrl-C while typing gives the line up
        WriteTextLine();
        continue;
      }
      break;
    }
    RunTypedLine(line);
    HandleBreakAfterCommand();
  }
}

}  // namespace

int RunInterpreter(const std::vector<std::string>& arguments) {
  StartShellEnvironment();
  WatchInterruptKey();
  if (!arguments.empty() && (arguments[0] == "/c" || arguments[0] == "/C")) {
    std::string line;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
      if (i > 1) line += ' ';
      line += arguments[i];
    }
    RunTypedLine(line);
  } else if (!arguments.empty()) {
    std::string path = BatchFileFor(arguments[0]);
    if (path.empty()) {
      ReportShellError("Batch file missing");
    } else {
      RunBatchFile(path, std::vector<std::string>(arguments.begin(), arguments.end()));
    }
  } else {
    RunPrompt();
  }
  StopWatchingInterruptKey();
  EndShellEnvironment();
  return Shell.errorLevel & 0xFF;
}

}  // namespace tav
