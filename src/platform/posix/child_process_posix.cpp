// POSIX implementation of starting a child and waiting for it.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/child_break_keys.h"
#include "platform/child_watch.h"
#include "platform/child_process.h"
#include "platform/console.h"
#include "platform/posix/posix_internal.h"
#include "platform/standard_streams.h"
#include "platform/termination_signals.h"

extern char** environ;

namespace tav {
namespace {

int lastChildSignal = 0;

// What a program started afresh has of the signals: every handler of ours
// back to the default, and the defaults that StartChildProgram asks for.
// Ours are only those of the break keys, the termination signals and a
// broken pipe, so no other signal is asked about. Handlers of the faults
// stay: they only report a crash (a checking build's), which the copy can
// have as well.
void TakeStartingSignals() {
  for (int s : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
}

void TakeStandardFile(HostFile file, int standard) {
  if (file != kNoHostFile && file.Handle != standard) dup2(file.Handle, standard);
}

long long NowMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A pseudo-terminal in place of the terminal of standard error, for the
// streams of the child that would be that terminal, when the watch relays
// them: it has the terminal's size and modes, so the child writes as it
// would there. setup then names its other end for those streams.
struct RelayEnds {
  int master = -1;
  int slave = -1;
};

RelayEnds OpenRelay(ChildSetup& setup) {
  RelayEnds ends;
  const ChildWatch* watch = CurrentChildWatch();
  if (watch == nullptr || watch->Relay == nullptr || !IsTerminalStream(StandardStream::Error)) return ends;
  const bool error = setup.ErrorOutput == kNoHostFile;
  const bool output = setup.Output == kNoHostFile && SameTerminal(StandardStream::Output, StandardStream::Error);
  if (!error && !output) return ends;
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return ends;
  const char* name = grantpt(master) == 0 && unlockpt(master) == 0 ? ptsname(master) : nullptr;
  int slave = name != nullptr ? open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
  if (slave < 0) {
    close(master);
    return ends;
  }
  // Output as the child writes it: the terminal it is shown on turns its
  // line ends as it turns anyone's.
  termios mode;
  if (tcgetattr(STDERR_FILENO, &mode) == 0) {
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(slave, TCSANOW, &mode);
  }
  winsize size;
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0) ioctl(slave, TIOCSWINSZ, &size);
  if (error) setup.ErrorOutput = HostFile{slave};
  if (output) setup.Output = HostFile{slave};
  ends.master = master;
  ends.slave = slave;
  return ends;
}

// Hands what the pseudo-terminal has to the watch; false once no writer
// is left on the other end (or it fails).
bool RelayOnce(int master, const ChildWatch& watch) {
  char buffer[4096];
  ssize_t n = read(master, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) return false;
  watch.Relay(watch.Context, std::string_view(buffer, static_cast<std::size_t>(n)));
  return true;
}

bool ChildHasEnded(pid_t child) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
}

// Sends signalNumber to the child and to every process below it.
void SignalTree(pid_t child, int signalNumber) {
  for (int pid : ProcessesBelow(child)) kill(pid, signalNumber);
  kill(child, signalNumber);
}

// Waits for the child to end (it is not reaped here), looking at it as the
// watch says in between and relaying its terminal output as it comes. A
// stop that the watch asks for sends SIGTERM to the child and the processes
// below it, and SIGKILL when they have not ended after a few more looks.
// A report (the interpreter's copy, see RunBuiltInInterpreter) that
// becomes readable ends the watch as the child's end does.
void WatchUntilEnd(pid_t child, const ChildWatch& watch, int relay, int report = -1) {
  const int interval = watch.IntervalMilliseconds > 0 ? watch.IntervalMilliseconds : 250;
  // A descriptor that becomes readable when the child ends: no look waits
  // longer than the child runs. Without one the end is looked for often.
  int ended = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  int looksSinceStop = -1;
  long long nextLook = NowMilliseconds() + interval;
  for (;;) {
    pollfd waits[3];
    int count = 0, endedAt = -1, relayAt = -1, reportAt = -1;
    if (ended >= 0) {
      waits[count] = {ended, POLLIN, 0};
      endedAt = count++;
    }
    if (report >= 0) {
      waits[count] = {report, POLLIN, 0};
      reportAt = count++;
    }
    if (relay >= 0) {
      waits[count] = {relay, POLLIN, 0};
      relayAt = count++;
    }
    long long wait = nextLook - NowMilliseconds();
    if (wait < 0) wait = 0;
    if (ended < 0 && wait > 20) wait = 20;
    int ready = poll(waits, static_cast<nfds_t>(count), static_cast<int>(wait));
    if (ready > 0 && relayAt >= 0 && waits[relayAt].revents != 0 && !RelayOnce(relay, watch)) relay = -1;
    if (ready > 0 && endedAt >= 0 && (waits[endedAt].revents & POLLIN)) break;
    if (ready > 0 && reportAt >= 0 && waits[reportAt].revents != 0) break;
    if (ended < 0 && ChildHasEnded(child)) break;
    if (NowMilliseconds() < nextLook) continue;
    nextLook = NowMilliseconds() + interval;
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
  // What the child wrote last; a process still holding the terminal after
  // the child ended is not waited for.
  if (relay >= 0) {
    fcntl(relay, F_SETFL, fcntl(relay, F_GETFL) | O_NONBLOCK);
    while (RelayOnce(relay, watch)) {
      pollfd p{relay, POLLIN, 0};
      if (poll(&p, 1, 0) <= 0) break;
    }
  }
}

// Starts the program at path in a child of its own with the given
// standard files, the default handling of the break signals (even while we
// ignore them), of the termination signals and of a broken pipe (ignored
// here, so that a closed output is noticed), and no signal blocked: what
// posix_spawn gives with those defaults, for less. The child is made with
// vfork, so it shares our memory until the program runs: it only sets
// itself up, and writes nothing of ours but the error it met. It asks about
// no signal but those five (glibc's posix_spawn sets all 64 afresh in its
// child) and needs no stack of its own; the program gets every processor
// we had, even while we are held to one (GiveProgramEveryProcessor). The
// result is 0 or the host error, the failed child reaped.
int SpawnProgram(const char* path, char* const argv[], char* const envp[], const ChildSetup& setup, pid_t& pid) {
  struct Take {
    int from, to;
  } takes[3];
  int count = 0;
  if (setup.Input != kNoHostFile) takes[count++] = {setup.Input.Handle, STDIN_FILENO};
  if (setup.Output != kNoHostFile) takes[count++] = {setup.Output.Handle, STDOUT_FILENO};
  if (setup.ErrorOutput != kNoHostFile) takes[count++] = {setup.ErrorOutput.Handle, STDERR_FILENO};
  // No handler of ours may run in the child while it shares our memory.
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  volatile int childError = 0;
  pid = vfork();
  if (pid == 0) {
    struct sigaction byDefault{};
    byDefault.sa_handler = SIG_DFL;
    for (int s : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP}) sigaction(s, &byDefault, nullptr);
    int failed = 0;
    for (int k = 0; k < count && failed == 0; ++k) {
      // A file that already is the standard one only loses its close-on-exec.
      if (takes[k].from == takes[k].to ? fcntl(takes[k].to, F_SETFD, 0) != 0 : dup2(takes[k].from, takes[k].to) < 0)
        failed = errno;
    }
    if (failed == 0) {
      GiveProgramEveryProcessor();
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      execve(path, argv, envp);
      failed = errno;
    }
    childError = failed;
    _exit(127);
  }
  const int error = pid < 0 ? errno : childError;
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (pid > 0 && error != 0) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
  }
  return error;
}

}  // namespace

bool StartChildProgram(std::string_view program, const std::vector<std::string>& arguments,
                       const ChildSetup& given, ChildProcess& child) {
  child.Process = kNoHostHandle;
  std::string path = ResolveHostPath(program);
  if (path.empty()) {
    SetLastDosError(kDosFileNotFound);
    return false;
  }
  ChildSetup setup = given;
  RelayEnds relay = OpenRelay(setup);
  std::vector<char*> argv;
  argv.push_back(path.data());
  std::vector<std::string> args(arguments);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env(setup.Environment);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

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
  int started = SpawnProgram(path.c_str(), argv.data(), setup.OwnEnvironment ? envp.data() : environ, setup, pid);
  if (relay.slave >= 0) close(relay.slave);
  if (started == 0) {
    child.Process = pid;
    child.Relay = relay.master;
    NoteRunningChild(pid);
  } else if (relay.master >= 0) {
    close(relay.master);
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
  if (const ChildWatch* watch = CurrentChildWatch()) WatchUntilEnd(child.Process, *watch, child.Relay);
  if (child.Relay != kNoHostHandle) close(child.Relay);
  child.Relay = kNoHostHandle;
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

namespace {

// The status that the interpreter's copy reported once its interpreter
// returned: the copy is then done with everything the script did, and
// what is left of it only ends (NoteEndingCopy). A copy that ended
// without a report (a signal, the break key) gives its status as
// WaitChildProgram does.
int WaitForCopy(ChildProcess& child, int report) {
  if (report < 0) return WaitChildProgram(child);
  if (const ChildWatch* watch = CurrentChildWatch()) WatchUntilEnd(child.Process, *watch, child.Relay, report);
  unsigned char level = 0;
  ssize_t got;
  do {
    got = read(report, &level, 1);
  } while (got < 0 && errno == EINTR);
  close(report);
  if (got != 1) return WaitChildProgram(child);
  if (child.Relay != kNoHostHandle) close(child.Relay);
  child.Relay = kNoHostHandle;
  lastChildSignal = 0;
  NoteEndingCopy(child.Process);
  child.Process = kNoHostHandle;
  NoteRunningChild(-1);
  if (child.ignoringBreak) ChildEnded();
  child.ignoringBreak = false;
  return level;
}

}  // namespace

int LastChildSignal() { return lastChildSignal; }
bool LastChildEndedByBreak() { return lastChildSignal == SIGINT; }

int RunBuiltInInterpreter(BuiltInInterpreter interpreter, std::string_view program, std::string_view commandText,
                          const ChildSetup& given) {
  ChildSetup setup = given;
  RelayEnds relay = OpenRelay(setup);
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
  // Where the copy's status comes from, once its interpreter returned;
  // without it, from the copy's end.
  int report[2] = {-1, -1};
  if (pipe2(report, O_CLOEXEC) != 0) report[0] = report[1] = -1;
  ReapEndingCopy();
  HoldThisProcessor();
  pid_t pid = fork();
  if (pid == 0) {
    if (report[0] >= 0) close(report[0]);
    BecomeReportingCopy(report[1]);
    SetChildWatch(nullptr);
    TakeStartingSignals();
    TakeStandardFile(setup.Input, STDIN_FILENO);
    TakeStandardFile(setup.Output, STDOUT_FILENO);
    TakeStandardFile(setup.ErrorOutput, STDERR_FILENO);
    if (relay.master >= 0) close(relay.master);
    if (relay.slave > STDERR_FILENO) close(relay.slave);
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
    ReportCopyStatus(status);
    _exit(status & 0xFF);  // none of the running program's own clean-up
  }
  int forkError = errno;
  if (report[1] >= 0) close(report[1]);
  if (relay.slave >= 0) close(relay.slave);
  ChildProcess child;
  if (pid > 0) {
    child.ignoringBreak = !setup.KeepBreakHandling;
    if (child.ignoringBreak) ChildStarted();
    child.Process = pid;
    child.Relay = relay.master;
    NoteRunningChild(pid);
  } else if (relay.master >= 0) {
    close(relay.master);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (pid < 0) {
    if (report[0] >= 0) close(report[0]);
    ReleaseHeldProcessor();
    SetLastDosError(DosErrorFromHost(forkError));
    return -1;
  }
  int status = WaitForCopy(child, report[0]);
  ReleaseHeldProcessor();
  return status;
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
