// POSIX implementation of starting a child and waiting for it.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/break_signals.h"
#include "platform/child_process.h"

extern char** environ;

namespace tav {

int RunChildProgram(std::string_view program, const std::vector<std::string>& arguments,
                    const ChildSetup& setup) {
  // The early return comes before IgnoreBreakSignals, so there is nothing to resume on that path.
  std::string path = ResolveHostPath(program);
  if (path.empty()) {
    SetLastDosError(kDosFileNotFound);
    return -1;
  }
  std::vector<char*> argv;
  argv.push_back(path.data());
  // argv needs writable, null-terminated strings, so the arguments are copied; their pointers are
  // taken once the vector is complete and stay valid through the spawn.
  std::vector<std::string> args(arguments);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env(setup.Environment);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (setup.Input != kNoHostFile) posix_spawn_file_actions_adddup2(&actions, setup.Input, STDIN_FILENO);
  if (setup.Output != kNoHostFile) posix_spawn_file_actions_adddup2(&actions, setup.Output, STDOUT_FILENO);
  if (setup.ErrorOutput != kNoHostFile)
    posix_spawn_file_actions_adddup2(&actions, setup.ErrorOutput, STDERR_FILENO);

  // The child starts with the default handling of the break signals, even
  // while we ignore them, and with no signal blocked.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  // Ignored before the spawn, so that a Ctrl-C just after the child starts cannot act on us; from
  // here each path runs down to ResumeBreakSignals.
  IgnoreBreakSignals();
  pid_t pid = -1;
  int started = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(),
                            setup.OwnEnvironment ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  int result = -1;
  // posix_spawn returns its error number instead of setting errno, hence started is what gets
  // translated.
  if (started != 0) {
    SetLastDosError(DosErrorFromHost(started));
  } else {
    int status = 0;
    pid_t waited;
    // A signal handled here can interrupt the wait with EINTR; giving up then would leave the
    // child running and unreaped.
    do {
      waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited == pid) {
      if (WIFEXITED(status)) result = WEXITSTATUS(status);
      else if (WIFSIGNALED(status)) result = 128 + WTERMSIG(status);
    } else {
      SetLastDosError(DosErrorFromHost(errno));
    }
  }
  ResumeBreakSignals();
  return result;
}

}  // namespace tav
