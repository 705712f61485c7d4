// POSIX implementation of forked tasks.
#include "platform/forked_task.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/break_signals.h"
#include "platform/console.h"
#include "platform/posix/posix_internal.h"

namespace tav {

TaskId StartForkedTask(const std::function<int()>& task, const std::vector<HostFile>& closeInTask) {
  // Held lines are written once, not again by the task.
  FlushConsole();
  pid_t pid = fork();
  if (pid < 0) {
    SetLastDosError(DosErrorFromHost(errno));
    return kNoTask;
  }
  if (pid == 0) {
    ReleaseHeldProcessor();  // the task runs beside us
    LeaveReportingCopy();
    for (HostFile f : closeInTask)
      if (f != kNoHostFile) close(f.Handle);
    RestoreBreakSignals();
    for (int s : {SIGINT, SIGQUIT, SIGHUP, SIGTERM}) signal(s, SIG_DFL);
    // A broken pipe ends the task as it would a program of its own, not
    // through the handler of ours that removes our block file; ignored, it
    // stays ignored.
    struct sigaction pipeHandling{};
    sigaction(SIGPIPE, nullptr, &pipeHandling);
    if (pipeHandling.sa_handler != SIG_IGN) signal(SIGPIPE, SIG_DFL);
    int result = task();
    _exit(result & 0xFF);
  }
  return pid;
}

int WaitForTask(TaskId task) {
  if (task < 0) return -1;
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(task, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited != task) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace tav
