#include "process/placement_note.h"

#include <charconv>

namespace tav {
namespace {

bool TakeNumber(std::string_view& text, long long& value) {
  std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return false;
  std::string_view word = text.substr(0, blank);
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be a number, so "12x" fails; text is shortened only on success.
  if (error != std::errc() || end != word.data() + word.size()) return false;
  text.remove_prefix(blank + 1);
  return true;
}

}  // namespace

std::string FormatPlacementNote(const PlacementNote& note) {
  return std::to_string(note.Level) + " " + std::to_string(note.Placed) + " " + (note.ByFirst ? "1" : "0") + " " +
         note.Program + "\r\n";
}

PlacementNote ParsePlacementNote(std::string_view text) {
  PlacementNote note;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    if (end == std::string_view::npos) break;  // a line cut short says nothing
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    long long level = 0, placed = 0, first = 0;
    if (!TakeNumber(line, level) || !TakeNumber(line, placed) || !TakeNumber(line, first)) continue;
    // A line out of range is skipped whole, so an earlier good line still stands.
    if (level < 0 || level > 255 || placed < 0 || first < 0 || first > 1) continue;
    // A later valid line overwrites every field of the one before.
    note.Noted = true;
    note.Level = static_cast<int>(level);
    note.Placed = placed;
    note.ByFirst = first == 1;
    note.Program = std::string(line);
  }
  return note;
}

}  // namespace tav
