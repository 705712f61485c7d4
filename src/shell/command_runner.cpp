#include "shell/command_runner.h"

#include <strings.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/console.h"
#include "platform/directory_search.h"
#include "platform/file_io.h"
#include "platform/forked_task.h"
#include "platform/program_path.h"
#include "platform/program_search.h"
#include "platform/standard_streams.h"
#include "platform/termination_signals.h"
#include "shell/argument_split.h"
#include "tools/failed_program.h"
#include "shell/batch_runner.h"
#include "shell/command_table.h"
#include "shell/environment_sync.h"
#include "shell/line_parser.h"
#include "shell/shell_state.h"
#include "tools/placement.h"

namespace tav {
namespace {

bool IsDriveOnly(std::string_view text) {
  while (!text.empty() && IsShellBlank(text.back())) text.remove_suffix(1);
  return text.size() == 2 && text[1] == ':' &&
         ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

bool IsBatchFileName(std::string_view path) {
  return path.size() >= 4 && strncasecmp(path.data() + path.size() - 4, ".BAT", 4) == 0;
}

// After PATH: a batch file of the current directory, named with or without
// its ".BAT", as DOS users call their own batch files. Only batch files: a
// program there runs only when PATH names the directory, so a planted one
// never shadows what PATH finds.
std::string CurrentDirectoryBatchFile(const std::string& name) {
  if (!DirectoryPart(name).empty()) return std::string();  // that directory was searched
  bool dotted = name.find('.') != std::string::npos;
  if (dotted && !IsBatchFileName(name)) return std::string();  // "A.EXE" is no batch file
  std::string path = ResolveHostPath(dotted ? name : name + ".BAT");
  return IsRunnableFile(path, false) ? path : std::string();
}

// The streams a command's redirections replaced, to be put back.
struct SavedStreams {
  HostFile input = kNoHostFile;
  HostFile output = kNoHostFile;
  bool inputReplaced = false;
  bool outputReplaced = false;
};

void RestoreStreams(SavedStreams& saved) {
  if (saved.outputReplaced) RestoreStandardStream(StandardStream::Output, saved.output);
  if (saved.inputReplaced) RestoreStandardStream(StandardStream::Input, saved.input);
  saved = SavedStreams();
}

// Opens every target first: a directory or a missing path fails with a
// message, and then nothing runs.
bool ApplyRedirections(const std::vector<Redirection>& redirections, SavedStreams& saved) {
  for (const Redirection& r : redirections) {
    bool input = r.kind == RedirectionKind::Input;
    RedirectionMode mode = input ? RedirectionMode::Read
                           : r.kind == RedirectionKind::Append ? RedirectionMode::Append
                                                               : RedirectionMode::Write;
    HostFile file = OpenRedirectionFile(r.target, mode);
    if (file == kNoHostFile) {
      RestoreStreams(saved);
      ReportShellError(input ? "File not found" : "File creation error");
      return false;
    }
    StandardStream stream = input ? StandardStream::Input : StandardStream::Output;
    bool& replaced = input ? saved.inputReplaced : saved.outputReplaced;
    HostFile& keep = input ? saved.input : saved.output;
    HostFile previous = ReplaceStandardStream(stream, file);
    if (previous == kNoHostFile) {
      RestoreStreams(saved);
      ReportShellError(input ? "File not found" : "File creation error");
      return false;
    }
    if (replaced) {
      CloseHostFile(previous);  // the first original is the one to put back
    } else {
      keep = previous;
      replaced = true;
    }
  }
  return true;
}

void RunPart(const PipePart& part) {
  SavedStreams saved;
  if (!ApplyRedirections(part.redirections, saved)) return;
  RunCommandText(part.text);
  RestoreStreams(saved);
}

void SetLevelFromStatus(int status) {
  if (IsBreakKeyStatus(status)) Shell.breakPending = true;
  Shell.errorLevel = std::min(status, 255);
}

// What a host program gets: the interpreter's environment (with the block
// named in it) and, as CMDLINE, its command line as written, quotes kept
// (4DOS); that replaces the one this interpreter got from its own caller,
// which would else come first. The interpreter keeps its own watch on
// Ctrl-C while the program has the key (the program starts with the default
// handling): afterwards it asks about the batch job also when the program
// caught the key and ended in its own way.
ChildSetup ProgramSetup(const std::string& path, std::string_view rest, std::vector<std::string> environment) {
  ChildSetup setup;
  setup.OwnEnvironment = true;
  setup.KeepBreakHandling = true;
  setup.Environment = std::move(environment);
  std::erase_if(setup.Environment, [](const std::string& entry) {
    return entry.size() >= 8 && strncasecmp(entry.c_str(), "CMDLINE=", 8) == 0;
  });
  setup.Environment.push_back("CMDLINE=" + path + std::string(rest));
  return setup;
}

// Where a command name leads: a program or batch file along PATH, else a
// batch file of the current directory; "" when there is none.
std::string LookUpCommand(const std::string& name) {
  if (name.empty()) return std::string();
  std::string path = CompanionProgramPath(name);
  if (path.empty()) path = FindHostProgram(name, ShellVariable("PATH").value_or(""));
  if (path.empty()) path = CurrentDirectoryBatchFile(name);
  return path;
}

// The host program that a pipe part runs, with its arguments text in rest;
// "" for an internal command, a batch file or a name not found, which run
// in a copy of the interpreter.
std::string PartProgram(const PipePart& part, std::string_view& rest) {
  std::string_view text = SkipShellBlanks(part.text);
  if (text.empty() || IsDriveOnly(text) || RecognizeInternalCommand(text).command) return std::string();
  WordSpan word = TakeWord(text, 0);
  std::string path = LookUpCommand(Unquote(word.written));
  if (path.empty() || IsBatchFileName(path)) return std::string();
  rest = text.substr(word.end);
  return path;
}

// One part of a running pipe: a program started by the interpreter itself,
// or a copy of the interpreter that runs the part.
struct PipeMember {
  TaskId task = kNoTask;
  ChildProcess child;
  int failedStatus = -1;  // the level of a part that could not start
};

// The parts run at the same time, joined by host pipes; ERRORLEVEL comes
// from the last.
void RunPipe(const std::vector<PipePart>& parts) {
  std::vector<std::string> environment = PrepareProgramEnvironment();
  std::vector<PipeMember> members;
  HostFile previousRead = kNoHostFile;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    HostFile readEnd = kNoHostFile, writeEnd = kNoHostFile;
    if (i + 1 < parts.size() && !MakeHostPipe(readEnd, writeEnd)) {
      ReportShellError("Unable to create pipe");
      break;
    }
    SavedStreams saved;
    if (previousRead != kNoHostFile) {
      saved.input = ReplaceStandardStream(StandardStream::Input, previousRead);
      saved.inputReplaced = saved.input != kNoHostFile;
      previousRead = kNoHostFile;
    }
    if (writeEnd != kNoHostFile) {
      saved.output = ReplaceStandardStream(StandardStream::Output, writeEnd);
      saved.outputReplaced = saved.output != kNoHostFile;
    }
    const PipePart& part = parts[i];
    PipeMember member;
    std::string_view rest;
    std::string program = PartProgram(part, rest);
    if (!program.empty()) {
      // The pipe's ends, and over them the part's own redirections, are its
      // standard streams while it starts.
      SavedStreams redirected;
      member.failedStatus = 1;
      if (ApplyRedirections(part.redirections, redirected)) {
        if (StartChildProgram(program, SplitArguments(rest), ProgramSetup(program, rest, environment), member.child))
          member.failedStatus = -1;
        else
          WriteErrorLine("Bad command or file name");
        RestoreStreams(redirected);
      }
    } else {
      member.task = StartForkedTask(
          [&part]() {
            Shell.inPipeTask = true;
            Shell.batches.clear();  // a batch file named here runs inside this part
            RunPart(part);
            return Shell.errorLevel;
          },
          {readEnd, saved.input, saved.output});
      if (member.task == kNoTask) ReportShellError("Unable to start pipe");
    }
    members.push_back(member);
    RestoreStreams(saved);
    previousRead = readEnd;
  }
  if (previousRead != kNoHostFile) CloseHostFile(previousRead);
  int last = -1;
  for (PipeMember& member : members) {
    if (member.task != kNoTask) last = WaitForTask(member.task);
    else if (member.child.Process > 0) last = WaitChildProgram(member.child);
    else last = member.failedStatus;
  }
  if (last >= 0) SetLevelFromStatus(last);
  TakeBackProgramEnvironment();
}

// The tavplace shipped beside the interpreter does its work here, without a
// process of its own: one program start less for every extraction. The
// unarchiver gets what it got from that program: the arguments, the
// environment and the streams of this line, and the fresh directory.
// Termination signals are handled as that program handles them: sent on to
// the unarchiver, which then ends, its files put in place; only then does
// the interpreter's own handling act on the signal (it removes the block
// file and ends by it). A closed output, which ended that program by
// SIGPIPE, leaves the status it then gave.
int RunCompanionPlacement(std::string_view rest, const ChildSetup& setup) {
  FlushConsole();  // our lines are out first, as before a program starts
  HoldTerminationSignals();
  int status = RunPlacement(SplitArguments(rest), setup);
  if (int signalNumber = ReleaseTerminationSignals(); signalNumber != 0) return 128 + signalNumber;
  return status;
}

bool IsPlacementProgram(const std::string& path) {
  std::string name(FileNamePart(path));
  for (char& c : name) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return name == "tavplace" || name == "tavplace.exe";
}

void RunHostProgram(const std::string& path, std::string_view rest) {
  ChildSetup setup = ProgramSetup(path, rest, PrepareProgramEnvironment());
  int status = IsCompanionProgram(path, "tavplace") ? RunCompanionPlacement(rest, setup)
                                                    : RunChildProgram(path, SplitArguments(rest), setup);
  TakeBackProgramEnvironment();
  if (status < 0) {
    ReportShellError("Bad command or file name");
    return;
  }
  // tavplace notes its unarchiver itself.
  if (status != 0 && !IsPlacementProgram(path)) NoteFailedProgram(path, setup);
  SetLevelFromStatus(status);
}

}  // namespace

void RunShellLine(std::string_view line) {
  RecognisedCommand first = RecognizeInternalCommand(SkipShellBlanks(line));
  if (first.command && first.command->run == RunRem) return;  // a remark is not parsed at all
  ParsedLine parsed = ParseShellLine(line);
  if (!parsed.valid) {
    ReportShellError("Syntax error");
    return;
  }
  if (parsed.parts.size() == 1) RunPart(parsed.parts[0]);
  else RunPipe(parsed.parts);
}

void RunCommandText(std::string_view text) {
  text = SkipShellBlanks(text);
  if (text.empty() || IsDriveOnly(text)) return;
  RecognisedCommand recognised = RecognizeInternalCommand(text);
  if (recognised.command) {
    recognised.command->run(recognised.rest);
    return;
  }
  WordSpan word = TakeWord(text, 0);
  RunProgramOrBatch(word.written, text.substr(word.end), false);
}

void RunProgramOrBatch(std::string_view writtenName, std::string_view rest, bool call) {
  std::string path = LookUpCommand(Unquote(writtenName));
  if (path.empty()) {
    ReportShellError("Bad command or file name");
    return;
  }
  if (!IsBatchFileName(path)) {
    RunHostProgram(path, rest);
    return;
  }
  std::vector<std::string> parameters{std::string(writtenName)};
  for (std::string& word : SplitWordsAsWritten(rest)) parameters.push_back(std::move(word));
  BatchContext* running = CurrentBatch();
  if (!call && running) {
    running->chainRequested = true;
    running->chainPath = path;
    running->chainParameters = std::move(parameters);
    return;
  }
  RunBatchFile(path, std::move(parameters));
}

}  // namespace tav
