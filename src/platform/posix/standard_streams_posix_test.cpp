/*
 * Checks that a file which opens straight onto descriptor 0, because standard input was closed,
 * can still become standard input, and that restoring leaves the number closed.
 */
#include "platform/standard_streams.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include "testing/scratch_directory.h"

namespace tav {
namespace {

TEST(ReplaceStandardStream, AClosedStreamTakesTheFileThatGotItsNumber) {
  tavtest::UnitScratch scratch;
  tavtest::WriteBytes(scratch / "answers", "Y\r\n");
  // The copy is asked for at 3 or above, so it stays clear of 0, which has to be free for the
  // file.
  int original = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
  ASSERT_GE(original, 0);
  close(STDIN_FILENO);
  HostFile file = OpenRedirectionFile(scratch / "answers", RedirectionMode::Read);
  ASSERT_EQ(file.Handle, STDIN_FILENO);  // the lowest free number
  HostFile saved = ReplaceStandardStream(StandardStream::Input, file);
  char bytes[4] = {};
  EXPECT_EQ(read(STDIN_FILENO, bytes, 3), 3);
  EXPECT_STREQ(bytes, "Y\r\n");
  RestoreStandardStream(StandardStream::Input, saved);
  EXPECT_EQ(fcntl(STDIN_FILENO, F_GETFD), -1);  // closed again, as it was
  dup2(original, STDIN_FILENO);
  close(original);
}

}  // namespace
}  // namespace tav
