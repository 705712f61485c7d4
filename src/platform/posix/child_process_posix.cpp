// POSIX implementation of starting a child and waiting for it.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/child_break_keys.h"
#include "platform/child_watch.h"
#include "platform/child_process.h"
#include "platform/console.h"
#include "platform/termination_signals.h"

extern char** environ;

namespace tav {
namespace {

int lastChildSignal = 0;

// What a program started afresh has of the signals: every handler of ours
// back to the default, and the defaults that StartChildProgram asks for.
// Handlers of the faults stay: they only report a crash (a checking
// build's), which the copy can have as well.
void TakeStartingSignals() {
  for (int s = 1; s < NSIG; ++s) {
    if (s == SIGSEGV || s == SIGBUS || s == SIGFPE || s == SIGILL) continue;
    struct sigaction sa{};
    if (sigaction(s, nullptr, &sa) != 0) continue;
    bool handled = (sa.sa_flags & SA_SIGINFO) != 0 || (sa.sa_handler != SIG_DFL && sa.sa_handler != SIG_IGN);
    if (handled) signal(s, SIG_DFL);
  }
  for (int s : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
}

void TakeStandardFile(HostFile file, int standard) {
  if (file != kNoHostFile && file.Handle != standard) dup2(file.Handle, standard);
}

// Sends signalNumber to the child and to every process below it.
void SignalTree(pid_t child, int signalNumber) {
  for (int pid : ProcessesBelow(child)) kill(pid, signalNumber);
  kill(child, signalNumber);
}

// Waits for the child to end (it is not reaped here), looking at it as the
// watch says in between. A stop that the watch asks for sends SIGTERM to
// the child and the processes below it, and SIGKILL when they have not
// ended after a few more looks.
void WatchUntilEnd(pid_t child, const ChildWatch& watch) {
  int interval = watch.IntervalMilliseconds > 0 ? watch.IntervalMilliseconds : 250;
  // A descriptor that becomes readable when the child ends: no look waits
  // longer than the child runs.
  int ended = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  int looksSinceStop = -1;
  for (;;) {
    if (ended >= 0) {
      pollfd p{ended, POLLIN, 0};
      if (poll(&p, 1, interval) > 0) break;
    } else {
      siginfo_t info{};
      if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child)
        break;
      timespec pause{interval / 1000, (interval % 1000) * 1000000L};
      nanosleep(&pause, nullptr);
    }
    if (looksSinceStop >= 0) {
      if (++looksSinceStop == 8) SignalTree(child, SIGKILL);
      continue;
    }
    if (watch.Look != nullptr && watch.Look(watch.Context, child)) {
      SignalTree(child, SIGTERM);
      looksSinceStop = 0;
    }
  }
  if (ended >= 0) close(ended);
}

}  // namespace

bool StartChildProgram(std::string_view program, const std::vector<std::string>& arguments,
                       const ChildSetup& setup, ChildProcess& child) {
  child.Process = kNoHostHandle;
  std::string path = ResolveHostPath(program);
  if (path.empty()) {
    SetLastDosError(kDosFileNotFound);
    return false;
  }
  std::vector<char*> argv;
  argv.push_back(path.data());
  std::vector<std::string> args(arguments);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env(setup.Environment);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (setup.Input != kNoHostFile) posix_spawn_file_actions_adddup2(&actions, setup.Input.Handle, STDIN_FILENO);
  if (setup.Output != kNoHostFile) posix_spawn_file_actions_adddup2(&actions, setup.Output.Handle, STDOUT_FILENO);
  if (setup.ErrorOutput != kNoHostFile)
    posix_spawn_file_actions_adddup2(&actions, setup.ErrorOutput.Handle, STDERR_FILENO);

  // The child starts with the default handling of the break signals, even
  // while we ignore them, of the termination signals and of a broken pipe
  // (ignored here, so that a closed output is noticed), and with no signal
  // blocked.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGHUP);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  FlushConsole();  // our lines come before the child's
  child.ignoringBreak = !setup.KeepBreakHandling;
  if (child.ignoringBreak) ChildStarted();
  // A termination signal that comes while the child starts waits until the
  // child is noted, so that it is sent on to it as well.
  sigset_t ending, before;
  sigemptyset(&ending);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGHUP);
  sigprocmask(SIG_BLOCK, &ending, &before);
  pid_t pid = -1;
  int started = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(),
                            setup.OwnEnvironment ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (started == 0) {
    child.Process = pid;
    NoteRunningChild(pid);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (started != 0) {
    if (child.ignoringBreak) ChildEnded();
    child.ignoringBreak = false;
    SetLastDosError(DosErrorFromHost(started));
    return false;
  }
  return true;
}

int WaitChildProgram(ChildProcess& child) {
  if (child.Process <= 0) {
    SetLastDosError(kDosFileNotFound);
    return -1;
  }
  if (const ChildWatch* watch = CurrentChildWatch()) WatchUntilEnd(child.Process, *watch);
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(child.Process, &status, 0);
  } while (waited < 0 && errno == EINTR);
  int result = -1;
  lastChildSignal = 0;
  if (waited == child.Process) {
    if (WIFEXITED(status)) result = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) result = 128 + (lastChildSignal = WTERMSIG(status));
  } else {
    SetLastDosError(DosErrorFromHost(errno));
  }
  child.Process = kNoHostHandle;
  NoteRunningChild(-1);
  if (child.ignoringBreak) ChildEnded();
  child.ignoringBreak = false;
  return result;
}

int LastChildSignal() { return lastChildSignal; }
bool LastChildEndedByBreak() { return lastChildSignal == SIGINT; }

int RunBuiltInInterpreter(BuiltInInterpreter interpreter, std::string_view program, std::string_view commandText,
                          const ChildSetup& setup) {
  std::vector<std::string> arguments{"/c", std::string(commandText)};
  std::vector<std::string> env(setup.Environment);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string name(program.substr(program.find_last_of('/') + 1));

  FlushConsole();  // our lines come before the interpreter's, and only once
  // No signal of ours may act in the copy before it has the handling of a
  // program started afresh; one that comes meanwhile waits for the child
  // to be noted, and is then sent on to it.
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  pid_t pid = fork();
  if (pid == 0) {
    SetChildWatch(nullptr);
    TakeStartingSignals();
    TakeStandardFile(setup.Input, STDIN_FILENO);
    TakeStandardFile(setup.Output, STDOUT_FILENO);
    TakeStandardFile(setup.ErrorOutput, STDERR_FILENO);
    if (setup.OwnEnvironment) environ = envp.data();
    StopHoldingConsoleOutput();
#ifdef __linux__
    prctl(PR_SET_NAME, name.c_str());
#endif
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    int status = interpreter(arguments);
    FlushConsole();
    _exit(status & 0xFF);  // none of the running program's own clean-up
  }
  int forkError = errno;
  ChildProcess child;
  if (pid > 0) {
    child.ignoringBreak = !setup.KeepBreakHandling;
    if (child.ignoringBreak) ChildStarted();
    child.Process = pid;
    NoteRunningChild(pid);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (pid < 0) {
    SetLastDosError(DosErrorFromHost(forkError));
    return -1;
  }
  return WaitChildProgram(child);
}

int RunChildProgram(std::string_view program, const std::vector<std::string>& arguments,
                    const ChildSetup& setup) {
  ChildProcess child;
  if (!StartChildProgram(program, arguments, setup, child)) return -1;
  return WaitChildProgram(child);
}

int RunChildCommandLine(std::string_view program, std::string_view argumentsText, const ChildSetup& setup) {
  return RunChildProgram(program, SplitArguments(argumentsText), setup);
}

int RunInterpreterCommand(std::string_view interpreter, std::string_view commandText, const ChildSetup& setup) {
  return RunChildProgram(interpreter, {"/c", std::string(commandText)}, setup);
}

// A shell reports a child that a signal ended as 128 + the signal.
bool IsBreakKeyStatus(int status) { return status == 128 + SIGINT; }

bool MakeHostPipe(HostFile& readEnd, HostFile& writeEnd) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    SetLastDosError(DosErrorFromHost(errno));
    readEnd = writeEnd = kNoHostFile;
    return false;
  }
  readEnd = HostFile{ends[0]};
  writeEnd = HostFile{ends[1]};
  return true;
}

}  // namespace tav
