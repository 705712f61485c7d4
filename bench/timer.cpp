// Runs commands side by side and prints the median wall time of each.
//
//   timer ROUNDS COMMAND [:: COMMAND]...
//   COMMAND = NAME [clean=DIR] [cd=DIR] PROGRAM ARGUMENT...
//
// Each round runs every command once, the order turned by one place from
// round to round, after one round that is not counted (it warms the
// caches). A command runs with standard input from /dev/null and its output
// thrown away; clean=DIR empties DIR before each run, outside the time;
// cd=DIR runs it in DIR.
// Prints one line per command: NAME, the median in microseconds, the
// largest resident size of any of its runs in kilobytes, and the exit code
// of its last run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Command {
  std::string name;
  std::string clean;
  std::string directory;
  std::vector<std::string> argv;
  std::vector<long> micros;
  long maxKilobytes = 0;
  int exitCode = 0;
};

void EmptyDirectory(const std::string& dir) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

void RunOnce(Command& c, bool counted) {
  if (!c.clean.empty()) EmptyDirectory(c.clean);
  std::vector<char*> argv;
  for (std::string& a : c.argv) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (!c.directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, c.directory.c_str());
  auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "timer: cannot start %s\n", argv[0]);
    std::exit(2);
  }
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (!counted) return;
  c.micros.push_back(static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(end - start).count()));
  c.maxKilobytes = std::max(c.maxKilobytes, static_cast<long>(usage.ru_maxrss));
}

long Median(std::vector<long> v) {
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: timer ROUNDS NAME [clean=DIR] PROGRAM ARG... [:: NAME ...]\n");
    return 2;
  }
  int rounds = std::max(1, std::atoi(argv[1]));
  std::vector<Command> commands(1);
  for (int i = 2; i < argc; ++i) {
    std::string word = argv[i];
    Command& c = commands.back();
    if (word == "::") {
      commands.emplace_back();
    } else if (c.name.empty()) {
      c.name = word;
    } else if (c.argv.empty() && word.rfind("clean=", 0) == 0) {
      c.clean = word.substr(6);
    } else if (c.argv.empty() && word.rfind("cd=", 0) == 0) {
      c.directory = word.substr(3);
    } else {
      c.argv.push_back(word);
    }
  }
  for (const Command& c : commands)
    if (c.name.empty() || c.argv.empty()) {
      std::fprintf(stderr, "timer: a command needs a name and a program\n");
      return 2;
    }
  const std::size_t n = commands.size();
  for (Command& c : commands) RunOnce(c, false);
  for (int r = 0; r < rounds; ++r)
    for (std::size_t k = 0; k < n; ++k) RunOnce(commands[(k + static_cast<std::size_t>(r)) % n], true);
  for (const Command& c : commands)
    std::printf("%s %ld %ld %d\n", c.name.c_str(), Median(c.micros), c.maxKilobytes, c.exitCode);
  return 0;
}
