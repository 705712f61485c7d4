// chain PROGRAM [ARGUMENTS...]: starts PROGRAM and waits for it, and does
// nothing else; its exit code is PROGRAM's. Put in front of a command it
// gives what one more program in a chain of programs costs on this machine
// at the least (built static, as tav's programs are).
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  pid_t child;
  if (posix_spawn(&child, argv[1], nullptr, nullptr, argv + 1, environ) != 0) return 127;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return 127;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
