#include "driver/progress_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace tav {
namespace {

// The share follows the highest position. Unarchivers read the end of an
// archive first: a step back starts the reading anew until the line is
// drawn, and afterwards only while the reading has not moved forward since
// it began; otherwise the share never goes back.
TEST(ProgressLine, HighestReadPosition) {
  struct Case {
    const char* what;
    std::vector<std::int64_t> positions;
    int drawnFrom;  // the line is drawn before this position is noted; -1 never
    std::int64_t highest;
    std::int64_t first;  // where the reading that counts began
  } cases[] = {
      {"read from the start", {0, 100, 400, 900}, -1, 900, 0},
      {"the end first", {1000, 990, 0, 300, 600}, -1, 600, 0},
      {"drawn: never back", {1000, 100, 500, 200, 300}, 2, 500, 100},
      {"the end read for longer", {1000, 1000, 0, 250}, 1, 250, 0},
      {"nothing open yet", {-1, -1, 250}, -1, 250, 250},
  };
  for (const Case& c : cases) {
    ReadProgress read;
    std::int64_t now = 0;
    for (std::size_t i = 0; i < c.positions.size(); ++i) {
      if (static_cast<int>(i) == c.drawnFrom) read.Drawn = true;
      NoteReadPosition(read, c.positions[i], now += 200);
    }
    EXPECT_EQ(read.Highest, c.highest) << c.what;
    EXPECT_EQ(read.FirstPosition, c.first) << c.what;
  }
}

TEST(ProgressLine, RateSinceTheReadingThatCounts) {
  ReadProgress read;
  NoteReadPosition(read, 5000, 0);
  NoteReadPosition(read, 0, 1000);
  EXPECT_EQ(ReadRate(read, 1000), 0);
  NoteReadPosition(read, 3000, 2000);
  EXPECT_DOUBLE_EQ(ReadRate(read, 2000), 3000);
}

TEST(ProgressLine, Text) {
  struct Case {
    const char* name;
    std::int64_t size, read;
    double rate;
    std::size_t columns;
    const char* text;
  } cases[] = {
      {"big.zip", 2953000000, 1297843500, 85e6, 0, "big.zip  43%  1.2 GiB of 2.8 GiB  85 MB/s  0:19 left"},
      {"a.tar.gz", 5000, 1000, 0, 0, "a.tar.gz  20%  1000 B of 4.9 KiB"},
      {"slow.7z", 100000000, 0, 1000, 80, "slow.7z  0%  0 B of 95 MiB  1.0 kB/s  27:46:40 left"},
      {"done.zip", 1000, 1500, 10, 0, "done.zip  100%  1000 B of 1000 B  10 B/s  0:00 left"},
      {"empty", 0, 0, 0, 0, "empty  0%  0 B of 0 B"},
      // The name gives way to a narrow terminal, then the pace, then the name.
      {"a-rather-long-archive-name.zip", 2048, 1024, 2e6, 60,
       "a-rather-lo...  50%  1.0 KiB of 2.0 KiB  2.0 MB/s  0:00 left"},
      {"a-rather-long-archive-name.zip", 2048, 1024, 2e6, 45, "a-rather-long-arc...  50%  1.0 KiB of 2.0 KiB"},
      {"a-rather-long-archive-name.zip", 2048, 1024, 2e6, 30, "50%  1.0 KiB of 2.0 KiB"},
      {"n\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4me.zip", 2048, 1024, 0, 36,
       "n\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4...  50%  1.0 KiB of 2.0 KiB"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProgressText(c.name, c.size, c.read, c.rate, c.columns), c.text) << c.name << " " << c.columns;
}

// Where the unarchiver's output leaves the cursor: the progress line goes
// below an unfinished line and comes back to its end.
TEST(ProgressLine, CursorAfterTheUnarchiversOutput) {
  struct Case {
    const char* text;
    int column;
    bool midLine;
  } cases[] = {
      {" extracting: big.bin  ", 22, true},
      {" extracting: big.bin   OK\n", 0, false},
      {"line\r\n", 0, false},
      {"  45%\r", 0, true},
      {"ab\bc", 2, true},
      {"\x1b[31mred\x1b[0m", 3, true},
      {"n\xc3\xa4me", 4, true},
      {"replace a.txt? [y]es, [n]o: ", 28, true},
      {"\x1b[", 0, true},
  };
  for (const Case& c : cases) {
    OutputCursor cursor;
    FollowCursor(cursor, c.text);
    EXPECT_EQ(cursor.Column, c.column) << c.text;
    EXPECT_EQ(cursor.MidLine, c.midLine) << c.text;
  }
  // The column goes on from where the last output left it.
  OutputCursor cursor;
  FollowCursor(cursor, "abc");
  FollowCursor(cursor, "de");
  EXPECT_EQ(cursor.Column, 5);
}

}  // namespace
}  // namespace tav
