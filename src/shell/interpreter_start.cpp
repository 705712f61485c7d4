#include "shell/interpreter_start.h"

#include "platform/console.h"
#include "platform/file_io.h"
#include "platform/interrupt_key.h"
#include "platform/standard_streams.h"
#include "shell/argument_split.h"
#include "shell/batch_runner.h"
#include "shell/environment_sync.h"
#include "shell/file_matching.h"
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

// True when text, pasted into a line, is read back as this one word: quotes
// balanced, and no blank, "<", ">" or "|" outside them.
bool IsOneWrittenWord(std::string_view text) {
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      if (quoted && i + 1 < text.size() && text[i + 1] == '"') ++i;
      else quoted = !quoted;
    } else if (!quoted && (IsShellBlank(c) || c == '<' || c == '>' || c == '|')) {
      return false;
    }
  }
  return !text.empty() && !quoted;
}

// A host argument is one word whatever it holds; as "%1" it must stay one
// and never become a pipe or a redirection ("a>b" would otherwise truncate
// b). One that would not survive the paste goes into quotes, as a DOS user
// writes it; a word already written for DOS ("two words" in quotes) stays.
std::string BatchParameterFor(const std::string& argument) {
  if (IsOneWrittenWord(argument)) return argument;
  if (argument.empty()) return "\"\"";
  return QuoteNameForCommand(argument);
}

void RunPrompt() {
  bool terminal = IsTerminalStream(StandardStream::Input);
  while (!Shell.exitRequested) {
    if (terminal && Shell.echoOn) WriteText(ShellPrompt());
    std::string line;
    if (!WaitForInputUnlessInterrupted(StandardHostFile(StandardStream::Input)) || !ReadStandardInputLine(line)) {
      if (TakeInterruptKey()) {  // Ctrl-C while typing gives the line up
        WriteTextLine();
        continue;
      }
      break;
    }
    RunTypedLine(line);
    HandleBreakAfterCommand();
    Shell.brokenByUser = false;  // the prompt outlives a broken batch job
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
    HandleBreakAfterCommand();  // a Ctrl-C that no batch job asked about
  } else if (!arguments.empty()) {
    std::string path = BatchFileFor(arguments[0]);
    if (path.empty()) {
      ReportShellError("Batch file missing");
    } else {
      std::vector<std::string> parameters;
      for (const std::string& argument : arguments) parameters.push_back(BatchParameterFor(argument));
      RunBatchFile(path, std::move(parameters));
    }
  } else {
    RunPrompt();
  }
  StopWatchingInterruptKey();
  EndShellEnvironment();
  // Broken by the user: the block file is gone, and the caller learns it
  // from the signal, as from a POSIX shell.
  if (Shell.brokenByUser) EndByInterruptKey();
  return Shell.errorLevel & 0xFF;
}

}  // namespace tav
