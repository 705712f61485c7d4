/*
 * Runs programs as child processes for tests and gathers what they wrote and how they ended. The
 * helpers that fill a ProgramCall, for the built tav or for a shell command, end in RunProgram,
 * which builds arguments and environment, spawns the child over three pipes, serves these until
 * both outputs close, and then reaps it. RunProgram changes the test process itself: its working
 * directory during the spawn, and its handling of SIGPIPE from then on.
 */
#include "testing/program_run.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace tavtest {

std::string BuiltProgram(const std::string& name) { return std::string(TAV_BIN_DIR) + "/" + name; }

// The header fields are 16-bit words, low byte first, so one char sets each and the zero fill
// supplies the high byte. 4 paragraphs of 16 bytes leave 100 - 64 = 36 bytes of image, then 150 -
// 100 = 50 of overlay.
std::string SmallDosProgram() {
  std::string exe(150, '\0');
  exe[0] = 'M';
  exe[1] = 'Z';
  exe[2] = 100;
  exe[4] = 1;
  exe[8] = 4;
  return exe;
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

// A miss does not end the loop, so one run names all the missing tools; ADD_FAILURE records
// without stopping the test.
bool ToolsOnPath(const std::vector<std::string>& tools) {
  bool all = true;
  for (const std::string& tool : tools) {
    if (OnPath(tool)) continue;
    ADD_FAILURE() << "the program " << tool << " is not on this machine (packages/debian.txt installs it)";
    all = false;
  }
  return all;
}

ProgramCall TavCall(std::vector<std::string> arguments, const std::string& directory) {
  ProgramCall call;
  call.program = "tav";
  call.arguments = std::move(arguments);
  call.directory = directory;
  call.environment["PATH"] = PathWithBuiltPrograms();
  call.unset = {"COMSPEC", "TAVENVBLOCK"};
  return call;
}

RunResult RunShell(const std::string& command, const std::string& directory) {
  ProgramCall call;
  // The slash keeps RunProgram from looking for sh in the build's bin directory.
  call.program = "/bin/sh";
  call.arguments = {"-c", command};
  call.directory = directory;
  return RunProgram(call);
}

RunResult Tav(std::vector<std::string> arguments, const std::string& directory) {
  return RunProgram(TavCall(std::move(arguments), directory));
}

std::string PathWithBuiltPrograms() {
  const char* path = std::getenv("PATH");
  return std::string(TAV_BIN_DIR) + ":" + (path ? path : "/usr/bin:/bin");
}

RunResult RunProgram(const ProgramCall& call) {
  std::string program = call.program.find('/') == std::string::npos ? BuiltProgram(call.program) : call.program;
  std::vector<std::string> args{program};
  args.insert(args.end(), call.arguments.begin(), call.arguments.end());
  std::vector<char*> argv;
  // These pointers go into the strings of args, which must not grow or change from here until the
  // spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    auto eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  // Removal comes before the additions below, so a name both unset and set by the call ends up
  // set.
  for (auto& name : call.unset) env.erase(name);
  std::unique_ptr<ScratchDirectory> home;
  // If the call lacks either name, both get scratch values, and the call's own one then overwrites
  // its share. The directory lives until this function returns, after the child has been reaped.
  if (!call.environment.count("HOME") || !call.environment.count("XDG_CONFIG_HOME")) {
    home = std::make_unique<ScratchDirectory>();
    env["HOME"] = home->path;
    env["XDG_CONFIG_HOME"] = home->path + "/.config";
  }
  for (auto& [k, v] : call.environment) env[k] = v;
  std::vector<std::string> envStrings;
  for (auto& [k, v] : env) envStrings.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  int in[2], out[2], err[2];
  if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  // The child must drop its copy of in[1], or its standard input would never reach end of file.
  for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  std::string cwd;
  if (!call.directory.empty()) {
    cwd = std::filesystem::current_path();
    std::filesystem::current_path(call.directory);  // posix_spawn has no chdir action in glibc 2.36
  }
  pid_t pid;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  if (!cwd.empty()) std::filesystem::current_path(cwd);
  posix_spawn_file_actions_destroy(&actions);
  // While the test held these write ends open, the reads below would never see the end of the
  // outputs.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  RunResult result;
  // posix_spawn returns the error number instead of setting errno; exitCode stays -1.
  if (rc != 0) {
    close(in[1]);
    close(out[0]);
    close(err[0]);
    result.err = std::string("spawn failed: ") + std::strerror(rc);
    return result;
  }
  // A child may exit without reading its input; the write then fails with EPIPE instead of killing
  // the test.
  signal(SIGPIPE, SIG_IGN);
  std::size_t written = 0;
  if (call.input.empty()) {
    close(in[1]);
    in[1] = -1;
  }
  // poll passes over negative descriptors, so -1 marks a closed end.
  pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
  int open = 2;
  while (open > 0 || fds[2].fd >= 0) {
    int n = poll(fds, 3, -1);
    if (n < 0 && errno == EINTR) continue;
    for (int i = 0; i < 2; ++i) {
      // A closed pipe with nothing left may report POLLHUP alone; the read then gives 0 and ends
      // this output.
      if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP))) {
        char buffer[65536];
        ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
        if (got <= 0) {
          close(fds[i].fd);
          fds[i].fd = -1;
          --open;
        } else {
          (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(got));
        }
      }
    }
    if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t put = write(fds[2].fd, call.input.data() + written, call.input.size() - written);
      if (put > 0) written += static_cast<std::size_t>(put);
      if (put < 0 || written == call.input.size()) {
        close(fds[2].fd);
        fds[2].fd = -1;
      }
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by signal 9 gives 137 here and 9 in endSignal; a plain exit with 137 leaves endSignal 0.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.endSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return result;
}

}  // namespace tavtest
