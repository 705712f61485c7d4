// Console lines end with CR LF on Windows and reach a redirected output as
// bytes.
#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/standard_streams.h"
#include "testing/scratch_directory.h"

namespace tav {
namespace {

TEST(WindowsConsole, LinesEndWithCarriageReturnAndLineFeed) {
  tavtest::UnitScratch scratch;
  HostFile file = OpenRedirectionFile(scratch / "out.txt", RedirectionMode::Write);
  ASSERT_NE(file, kNoHostFile);
  HostFile saved = ReplaceStandardStream(StandardStream::Output, file);
  WriteTextLine("line \x82\xDB");
  WriteText("rest");
  RestoreStandardStream(StandardStream::Output, saved);
  EXPECT_EQ(tavtest::ReadBytes(scratch / "out.txt"), "line \x82\xDB\r\nrest");

  file = OpenRedirectionFile(scratch / "out.txt", RedirectionMode::Append);
  saved = ReplaceStandardStream(StandardStream::Output, file);
  WriteTextLine("more");
  RestoreStandardStream(StandardStream::Output, saved);
  EXPECT_EQ(tavtest::ReadBytes(scratch / "out.txt"), "line \x82\xDB\r\nrestmore\r\n");
  EXPECT_EQ(OpenRedirectionFile(scratch.path, RedirectionMode::Write), kNoHostFile);
}

}  // namespace
}  // namespace tav
