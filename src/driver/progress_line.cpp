#include "driver/progress_line.h"

#include <chrono>
#include <cstdio>

#include "driver/json_report.h"
#include "platform/child_watch.h"
#include "platform/standard_streams.h"
#include "run/run_options.h"

namespace tav {
namespace {

// The line is drawn once the unarchiver has worked for this long.
constexpr std::int64_t kQuietStart = 1000;
constexpr std::string_view kErase = "\r\x1b[K";

std::int64_t Now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// One decimal below 10, none above: "1.2 GiB", "85 MB/s".
std::string Scaled(double value, double step, const char* const* units, int unitCount) {
  int unit = 0;
  while (value >= step && unit + 1 < unitCount) {
    value /= step;
    ++unit;
  }
  char text[32];
  if (unit == 0 || value >= 10) std::snprintf(text, sizeof text, "%.0f %s", value, units[unit]);
  else std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
  return text;
}

std::string Bytes(std::int64_t n) {
  static const char* const units[] = {"B", "KiB", "MiB", "GiB", "TiB", "PiB"};
  return Scaled(static_cast<double>(n), 1024, units, 6);
}

std::string Rate(double perSecond) {
  static const char* const units[] = {"B/s", "kB/s", "MB/s", "GB/s", "TB/s"};
  return Scaled(perSecond, 1000, units, 5);
}

std::string TimeLeft(double seconds) {
  long long s = static_cast<long long>(seconds + 0.5);
  char text[32];
  if (s >= 3600) std::snprintf(text, sizeof text, "%lld:%02lld:%02lld left", s / 3600, s / 60 % 60, s % 60);
  else std::snprintf(text, sizeof text, "%lld:%02lld left", s / 60, s % 60);
  return text;
}

// The characters of a UTF-8 text, each counted as one column.
std::size_t Columns(std::string_view text) {
  std::size_t n = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// The first columns characters of text.
std::string_view FirstColumns(std::string_view text, std::size_t columns) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (n == columns) return text.substr(0, i);
      ++n;
    }
  }
  return text;
}

// From the line below the cursor back to the cursor, where the
// unarchiver's unfinished line ends.
std::string BackUp(const ProgressLine& line, int columns) {
  std::string back = "\x1b[A\r";
  int column = columns > 0 ? line.Cursor.Column % columns : line.Cursor.Column;
  if (column > 0) back += "\x1b[" + std::to_string(column) + "C";
  return back;
}

// On the cursor's line; or, while the unarchiver's last output ended inside
// a line (a name before its "done", a question), on the line below it, the
// cursor going back to where that output ended.
void Draw(ProgressLine& line) {
  std::int64_t now = Now();
  // One column stays free: a terminal wraps a line that fills it.
  int columns = TerminalColumns(StandardStream::Error);
  std::string text = ProgressText(line.Name, line.Size, line.Read.Highest, ReadRate(line.Read, now),
                                  columns > 1 ? static_cast<std::size_t>(columns - 1) : 0);
  if (line.Cursor.MidLine) text = "\n\x1b[K" + text + BackUp(line, columns);
  else text = std::string(kErase) + text;
  WriteErrorText(text);
  line.Visible = true;
  line.Below = line.Cursor.MidLine;
  line.Read.Drawn = true;
}

void Erase(ProgressLine& line) {
  if (!line.Visible) return;
  if (line.Below) WriteErrorText("\n\x1b[K" + BackUp(line, TerminalColumns(StandardStream::Error)));
  else WriteErrorText(kErase);
  line.Visible = false;
}

}  // namespace

void NoteReadPosition(ReadProgress& read, std::int64_t position, std::int64_t now) {
  if (position < 0) return;
  // A step back starts the reading anew until the line is drawn, and
  // while the reading has not moved forward since it began.
  const bool back = position < read.Highest && (!read.Drawn || read.Highest == read.FirstPosition);
  if (read.Highest < 0 || back) {
    read.Highest = read.FirstPosition = position;
    read.FirstTime = now;
  } else if (position > read.Highest) {
    read.Highest = position;
  }
}

double ReadRate(const ReadProgress& read, std::int64_t now) {
  if (read.Highest <= read.FirstPosition || now <= read.FirstTime) return 0;
  return static_cast<double>(read.Highest - read.FirstPosition) * 1000.0 / static_cast<double>(now - read.FirstTime);
}

std::string ProgressText(std::string_view name, std::int64_t size, std::int64_t read, double rate,
                         std::size_t columns) {
  if (read < 0) read = 0;
  if (size > 0 && read > size) read = size;
  int percent = size > 0 ? static_cast<int>(read * 100 / size) : 0;
  std::string share = "  " + std::to_string(percent) + "%  " + Bytes(read) + " of " + Bytes(size);
  std::string pace = rate > 0 ? "  " + Rate(rate) + "  " + TimeLeft(static_cast<double>(size - read) / rate) : "";
  std::string rest = share + pace;
  if (columns == 0 || Columns(name) + Columns(rest) <= columns) return std::string(name) + rest;
  // The name gives way first (to a few characters), then the pace, then
  // the name altogether.
  constexpr std::size_t kShortestName = 8;
  if (Columns(rest) + kShortestName > columns) rest = share;
  if (Columns(rest) + kShortestName > columns) return std::string(FirstColumns(share.substr(2), columns));
  return std::string(FirstColumns(name, columns - Columns(rest) - 3)) + "..." + rest;
}

bool ProgressWanted(std::uint8_t action, bool noProgressFlag) {
  return action <= kActionTest && !JsonOutputOn() && !noProgressFlag &&
         IsTerminalStream(StandardStream::Error) && HostTellsReadPositions();
}

bool BeginProgress(ProgressLine& line, const std::string& archive, std::int64_t size, std::string_view shownName) {
  line = ProgressLine();
  if (!FileIdentityOf(archive, line.Device, line.Inode)) return false;
  line.Name = std::string(shownName);
  line.Size = size;
  line.Start = Now();
  return true;
}

void LookAtProgress(ProgressLine& line, int child) {
  std::int64_t now = Now();
  NoteReadPosition(line.Read, ReadPositionBelow(child, line.Device, line.Inode), now);
  if (now - line.Start < kQuietStart || line.Read.Highest < 0) return;
  Draw(line);
}

void FollowCursor(OutputCursor& cursor, std::string_view text) {
  if (text.empty()) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || c == '\r') {
      cursor.Column = 0;
    } else if (c == '\b') {
      if (cursor.Column > 0) --cursor.Column;
    } else if (c == 0x1b) {
      // CSI: parameters up to a final byte; other escapes take one byte.
      if (i + 1 < text.size() && text[i + 1] == '[') {
        i += 2;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) < 0x40 ||
                                   static_cast<unsigned char>(text[i]) > 0x7e))
          ++i;
      } else {
        ++i;
      }
    } else if (c >= 0x20 && (c & 0xC0) != 0x80 && c != 0x7f) {
      ++cursor.Column;
    }
  }
  cursor.MidLine = text.back() != '\n';
}

void ShowAboveProgress(ProgressLine& line, std::string_view bytes) {
  if (bytes.empty()) return;
  Erase(line);
  WriteErrorText(bytes);
  FollowCursor(line.Cursor, bytes);
  if (line.Read.Drawn) Draw(line);
}

void EndProgress(ProgressLine& line) { Erase(line); }

}  // namespace tav
