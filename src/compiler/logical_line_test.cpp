/*
 * Writes small configuration files to a scratch directory and checks what the logical-line reader
 * makes of them. The tests hand ReadAll the raw bytes and a number of reads, then compare the
 * lines, descriptions, count or console output collected in Read. Most inputs close with a spare
 * line such as "end", because the reader returns the file's last line as an empty one.
 */
#include "compiler/logical_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/in_directory.h"

namespace tav {
namespace {

using tavtest::UnitScratch;

struct Read {
  std::vector<std::string> lines;
  std::vector<std::string> descriptions;
  std::int32_t count = 0;
  std::string progress;
};

// Reads past the end are allowed and add an empty line. The count runs on through the reads, since
// ReadLogicalLine raises it.
Read ReadAll(const std::string& contents, int reads) {
  UnitScratch dir;
  tavtest::WriteBytes(dir / "T.DAT", contents);
  ConfigurationSource source;
  EXPECT_TRUE(OpenConfigurationSource(source, Text(dir / "T.DAT"), "T.DAT"));
  Read r;
  ::testing::internal::CaptureStdout();
  for (int i = 0; i < reads; ++i) {
    LogicalLine l = ReadLogicalLine(source, r.count);
    r.lines.push_back(l.Line.Str());
    r.descriptions.push_back(l.DescriptionText.Str());
  }
  r.progress = ::testing::internal::GetCapturedStdout();
  return r;
}

TEST(LogicalLineTest, LinesOfAFile) {
  struct Case {
    const char* what;
    std::string contents;
    std::vector<std::string> lines;
    std::int32_t count;
  };
  // The size of the expected list is also the number of reads. In the first case the third read
  // counts "c" but returns an empty line, and the fourth counts nothing, which leaves 3.
  const Case cases[] = {
      {"the last line is never used", "a\nb\nc\n", {"a", "b", "", ""}, 3},
      {"also without a line end", "a\nb\nc", {"a", "b", "", ""}, 3},
      {"comments are skipped but counted", ";x\na\n;y\nb\nend\n", {"a", "b", ""}, 5},
      {"a blank before ';' is no comment", "a\n ; x\nb\nend\n", {"a", "", "b", ""}, 4},
      {"continuation", "ab&\ncd&\nef\nend\n", {"abcdef", ""}, 2},
      {"only the first '&' counts", "a&b&\nc\nend\n", {"a&b&", "c", ""}, 3},
      {"trailing blanks before '&'", "ab&  \ncd\nend\n", {"abcd", ""}, 2},
      {"blank set trimmed", std::string("\0 a b \xFF\nend\n", 11), {"a b", ""}, 2},
      {"CR LF line ends", "a\r\nb\r\nend\r\n", {"a", "b", ""}, 3},
      {"DOS end-of-text mark", "a\nb\nc\n\x1A junk\n", {"a", "b", ""}, 3},
      {"empty lines are lines", "a\n\nb\nend\n", {"a", "", "b", ""}, 4},
  };
  for (const Case& c : cases) {
    Read r = ReadAll(c.contents, static_cast<int>(c.lines.size()));
    EXPECT_EQ(r.lines, c.lines) << c.what;
    EXPECT_EQ(r.count, c.count) << c.what;
  }
}

TEST(LogicalLineTest, DescriptionsAndComments) {
  // The empty "@CHR()" becomes the marker 0xFF, a code byte and the default argument 64 (0x40).
  Read r = ReadAll("#1 ; == zip @CHR()\n#2 ;   ==   x y  \n#3 ; = no\n#4;==\nend\n", 4);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"#1", "#2", "#3", "#4"}));
  EXPECT_EQ(r.descriptions, (std::vector<std::string>{"zip \xFF\x05\x40", "x y", "", ""}));
}

TEST(LogicalLineTest, LongLinesAreCut) {
  std::string physical(300, 'a');
  // The joined line is cut again: of 200 + 200 characters, 200 b's and 55 c's remain.
  Read r = ReadAll(physical + "\n" + std::string(200, 'b') + "&\n" + std::string(200, 'c') + "\nend\n", 2);
  EXPECT_EQ(r.lines[0], std::string(255, 'a'));
  EXPECT_EQ(r.lines[1], std::string(200, 'b') + std::string(55, 'c'));
  // A ';' beyond 255 characters still splits the joined line.
  Read d = ReadAll(std::string(250, 'x') + "&\n" + std::string(20, 'y') + ";== tail\nend\n", 1);
  EXPECT_EQ(d.lines[0], std::string(250, 'x') + std::string(5, 'y'));
  EXPECT_EQ(d.descriptions[0], "tail");
}

TEST(LogicalLineTest, ProgressOverwritesItself) {
  // The second read passes the comment and the last line, so two reads show three counts.
  Read r = ReadAll("a\n;c\nend\n", 2);
  EXPECT_EQ(r.progress, "\rT.DAT: 1          \rT.DAT: 2          \rT.DAT: 3          ");
}

}  // namespace
}  // namespace tav
