// Windows implementation of starting a child and waiting for it:
// CreateProcess with the command line the child parses itself.
#include "platform/child_process.h"

#include "platform/child_break_keys.h"
#include "platform/console.h"
#include "platform/windows/wide_names.h"
#include "platform/windows/windows_internal.h"

namespace tav {
namespace {

bool lastChildBroken = false;

// One argument as the C runtime's parser reads it back: quoted when it holds
// a blank or a quote, with the backslashes before a quote doubled.
std::string QuoteArgument(std::string_view argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string_view::npos) return std::string(argument);
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') quoted.append(backslashes * 2 + 1, '\\');
    else quoted.append(backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  quoted += '"';
  return quoted;
}

// An inheritable copy of file for the child, or of our own stream.
HANDLE InheritableCopy(HostFile file, DWORD standard) {
  HANDLE source = file == kNoHostFile ? GetStdHandle(standard) : HandleOf(file);
  HANDLE copy = nullptr;
  if (source == nullptr || source == INVALID_HANDLE_VALUE) return nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), source, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
    return nullptr;
  return copy;
}

bool Start(std::string_view program, std::string commandLine, const ChildSetup& setup, ChildProcess& child) {
  child.Process = kNoHostHandle;
  std::string path = ResolveHostPath(program);
  if (path.empty()) {
    SetLastDosError(kDosFileNotFound);
    return false;
  }
  commandLine = "\"" + path + "\"" + (commandLine.empty() ? "" : " ") + commandLine;
  std::string environment;
  if (setup.OwnEnvironment) {
    for (const std::string& entry : setup.Environment) {
      environment += entry;
      environment += '\0';
    }
    environment += '\0';
    if (setup.Environment.empty()) environment += '\0';
  }
  STARTUPINFOW start{};
  start.cb = sizeof start;
  if (setup.OwnConsole) {
    start.dwFlags = STARTF_USESHOWWINDOW;
    start.wShowWindow = SW_SHOWMINNOACTIVE;
  } else {
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = InheritableCopy(setup.Input, STD_INPUT_HANDLE);
    start.hStdOutput = InheritableCopy(setup.Output, STD_OUTPUT_HANDLE);
    start.hStdError = InheritableCopy(setup.ErrorOutput, STD_ERROR_HANDLE);
  }
  PROCESS_INFORMATION started{};
  FlushConsole();  // our lines come before the child's
  child.ignoringBreak = !setup.KeepBreakHandling;
  if (child.ignoringBreak) ChildStarted();
  DWORD flags = setup.OwnConsole ? CREATE_NEW_CONSOLE : 0;
  // Names and the environment go over as wide strings, so that none is
  // narrowed into the ANSI code page.
  std::wstring widePath = Wide(path);
  std::wstring wideLine = Wide(commandLine);
  wideLine.push_back(L'\0');
  std::wstring wideEnvironment = Wide(environment);
  BOOL done = CreateProcessW(widePath.c_str(), wideLine.data(), nullptr, nullptr, TRUE,
                             flags | (setup.OwnEnvironment ? CREATE_UNICODE_ENVIRONMENT : 0),
                             setup.OwnEnvironment ? wideEnvironment.data() : nullptr, nullptr, &start, &started);
  DWORD error = GetLastError();
  for (HANDLE h : {start.hStdInput, start.hStdOutput, start.hStdError})
    if (h) CloseHandle(h);
  if (!done) {
    if (child.ignoringBreak) ChildEnded();
    child.ignoringBreak = false;
    FailWithHostError(error);
    return false;
  }
  CloseHandle(started.hThread);
  child.Process = reinterpret_cast<HostHandle>(started.hProcess);
  return true;
}

std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& a : arguments) {
    if (!line.empty()) line += ' ';
    line += QuoteArgument(a);
  }
  return line;
}

int Run(std::string_view program, const std::string& commandLine, const ChildSetup& setup) {
  ChildProcess child;
  if (!Start(program, commandLine, setup, child)) return -1;
  return WaitChildProgram(child);
}

}  // namespace

bool StartChildProgram(std::string_view program, const std::vector<std::string>& arguments,
                       const ChildSetup& setup, ChildProcess& child) {
  return Start(program, JoinArguments(arguments), setup, child);
}

int WaitChildProgram(ChildProcess& child) {
  if (child.Process == kNoHostHandle) {
    SetLastDosError(kDosFileNotFound);
    return -1;
  }
  HANDLE process = reinterpret_cast<HANDLE>(child.Process);
  int result = -1;
  DWORD code = 0;
  if (WaitForSingleObject(process, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &code))
    result = static_cast<int>(code);
  else
    FailWithLastError();
  lastChildBroken = result != -1 && IsBreakKeyStatus(result);
  CloseHandle(process);
  child.Process = kNoHostHandle;
  if (child.ignoringBreak) ChildEnded();
  child.ignoringBreak = false;
  return result;
}

int RunChildProgram(std::string_view program, const std::vector<std::string>& arguments,
                    const ChildSetup& setup) {
  return Run(program, JoinArguments(arguments), setup);
}

int RunChildCommandLine(std::string_view program, std::string_view argumentsText, const ChildSetup& setup) {
  return Run(program, std::string(argumentsText), setup);
}

// cmd.exe drops the first and the last quote of a "/c" text that begins with
// a quote; such a text is put in one more pair of quotes.
int RunInterpreterCommand(std::string_view interpreter, std::string_view commandText, const ChildSetup& setup) {
  std::string text(commandText);
  if (!text.empty() && text[0] == '"') text = "\"" + text + "\"";
  return Run(interpreter, "/c " + text, setup);
}

// Windows runs its scripts through cmd.exe: no interpreter is built in.
int RunBuiltInInterpreter(BuiltInInterpreter, std::string_view, std::string_view, const ChildSetup&) {
  SetLastDosError(kDosFileNotFound);
  return -1;
}

// A console program that Ctrl-C or Ctrl-Break ended.
bool IsBreakKeyStatus(int status) { return static_cast<DWORD>(status) == STATUS_CONTROL_C_EXIT; }

// Windows ends a program by no signal; the break key's status stands for
// SIGINT, as the interpreter that was answered Y ends with it.
int LastChildSignal() { return lastChildBroken ? 2 : 0; }
bool LastChildEndedByBreak() { return lastChildBroken; }

bool MakeHostPipe(HostFile& readEnd, HostFile& writeEnd) {
  HANDLE r = nullptr, w = nullptr;
  if (!CreatePipe(&r, &w, nullptr, 0)) {
    FailWithLastError();
    readEnd = writeEnd = kNoHostFile;
    return false;
  }
  readEnd = FileOf(r);
  writeEnd = FileOf(w);
  return true;
}

}  // namespace tav
