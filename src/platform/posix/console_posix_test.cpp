#include "platform/console.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace tav {
namespace {

// In a child whose standard output is a pipe: held lines wait for
// FlushConsole (a write that goes round the console comes first), and what
// is still held at exit comes out then.
TEST(ConsoleOutput, HeldLinesComeOutAtFlushAndAtExit) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(ends[1], STDOUT_FILENO);
    close(ends[0]);
    close(ends[1]);
    HoldConsoleOutput();
    WriteText("one");
    WriteTextLine(" line");
    if (write(STDOUT_FILENO, "around\n", 7) != 7) _exit(3);
    FlushConsole();
    WriteTextLine("at exit");
    std::exit(0);
  }
  close(ends[1]);
  std::string out;
  char buffer[256];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  close(ends[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(out, "around\none line\nat exit\n");
}

}  // namespace
}  // namespace tav
