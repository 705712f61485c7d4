// The progress line: while an unarchiver extracts or tests for longer than
// about a second and standard error is a terminal, one line there, redrawn
// a few times a second and erased at the end:
//   big.zip  43%  1.2 GiB of 2.8 GiB  85 MB/s  0:19 left
// The share is the highest read position of the unarchiver's own
// descriptor on the archive (any process below tav that has the file open,
// found by device and inode). The unarchiver's lines go above the line,
// never through it. Not with --json or --no-progress; none on Windows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tav {

// How far an unarchiver has read. Unarchivers read the end of an archive
// first: a position below the highest one seen starts the reading anew
// until the line is first drawn, and afterwards while the reading has not
// moved forward since it began; otherwise the share never goes back. Times
// in milliseconds from any start.
struct ReadProgress {
  std::int64_t Highest = -1;    // -1 until a position was seen
  std::int64_t FirstPosition = 0;  // where the reading that counts began
  std::int64_t FirstTime = 0;
  bool Drawn = false;
};
void NoteReadPosition(ReadProgress& read, std::int64_t position, std::int64_t now);
// Bytes per second since the reading that counts began; 0 while unknown.
double ReadRate(const ReadProgress& read, std::int64_t now);

// The line for name (as shown), in at most columns characters (0: any).
std::string ProgressText(std::string_view name, std::int64_t size, std::int64_t read, double rate,
                         std::size_t columns);

// Where the cursor stands after the unarchiver's output text, from where
// it stood: its column (each character one, an escape sequence none, a
// carriage return or line end back to 0, a backspace one back), and
// whether the text ended inside a line (anything but a line end last).
struct OutputCursor {
  int Column = 0;
  bool MidLine = false;
};
void FollowCursor(OutputCursor& cursor, std::string_view text);

struct ProgressLine {
  std::string Name;  // as shown
  std::int64_t Size = 0;
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::int64_t Start = 0;
  ReadProgress Read;
  bool Visible = false;  // drawn and not erased
  bool Below = false;    // drawn on the line below the cursor
  OutputCursor Cursor;   // where the unarchiver's last output left it
};

// The action shows a progress line in this run (never with --no-progress).
bool ProgressWanted(std::uint8_t action, bool noProgressFlag);

// Before the script runs: false when the archive cannot be looked at.
bool BeginProgress(ProgressLine& line, const std::string& archive, std::int64_t size, std::string_view shownName);
// While it runs, with the process id of the script's interpreter.
void LookAtProgress(ProgressLine& line, int child);
// The unarchiver's output, shown above the line.
void ShowAboveProgress(ProgressLine& line, std::string_view bytes);
// Erases the line.
void EndProgress(ProgressLine& line);

}  // namespace tav
