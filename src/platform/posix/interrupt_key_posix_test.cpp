#include "platform/interrupt_key.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/child_process.h"

namespace tav {
namespace {

// A wait that never returns ends the test program instead of hanging it.
struct HangGuard {
  HangGuard() { alarm(20); }
  ~HangGuard() { alarm(0); }
};

struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int ends[2];
    if (pipe(ends) == 0) read = ends[0], write = ends[1];
  }
  ~Pipe() {
    close(read);
    close(write);
  }
};

TEST(InterruptKey, PressedBeforeTheWaitIsNotLost) {
  HangGuard guard;
  Pipe input;  // nothing to read, and the writer stays open
  WatchInterruptKey();
  raise(SIGINT);
  EXPECT_FALSE(WaitForInputUnlessInterrupted(HostFile{input.read}));
  EXPECT_TRUE(TakeInterruptKey());
  StopWatchingInterruptKey();
}

TEST(InterruptKey, InputEndsTheWait) {
  HangGuard guard;
  Pipe input;
  ASSERT_EQ(write(input.write, "x", 1), 1);
  WatchInterruptKey();
  EXPECT_TRUE(WaitForInputUnlessInterrupted(HostFile{input.read}));
  EXPECT_FALSE(TakeInterruptKey());
  close(input.write);
  input.write = -1;
  StopWatchingInterruptKey();
}

// The child starts with the default handling either way; with
// KeepBreakHandling our own watch still sees a key meant for both of us.
TEST(InterruptKey, ChildRunsUnderTheWatch) {
  HangGuard guard;
  for (bool keep : {true, false}) {
    WatchInterruptKey();
    ChildSetup setup;
    setup.KeepBreakHandling = keep;
    int status = RunChildProgram("/bin/sh", {"-c", "kill -INT $PPID; kill -INT $$; sleep 20"}, setup);
    EXPECT_EQ(status, 128 + SIGINT) << keep;
    EXPECT_EQ(TakeInterruptKey(), keep) << keep;
    StopWatchingInterruptKey();
  }
}

TEST(InterruptKey, EndByInterruptKeyEndsBySigint) {
  HangGuard guard;
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    WatchInterruptKey();
    sigset_t keys;
    sigemptyset(&keys);
    sigaddset(&keys, SIGINT);
    sigprocmask(SIG_BLOCK, &keys, nullptr);  // held back, and still the end
    EndByInterruptKey();
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGINT);
}

}  // namespace
}  // namespace tav
