/*
 * Holds a configuration source in memory and hands it out as logical lines.
 * OpenConfigurationSource must fill the source first; ReadLogicalLine then moves its Next position
 * forward, joins lines that end in &, skips comment lines and lets SplitLogicalLine separate the
 * text from its description. The last line comes back empty, so a block is complete only if
 * something follows it.
 */
#include "compiler/logical_line.h"

#include "compiler/variable_encoding.h"
#include "platform/console.h"
#include "platform/file_io.h"
#include "store/compiled_text.h"
#include "text/char_set.h"
#include "text/string_utils.h"

namespace tav {
namespace {

// Lines longer than 255 may come from continuations, so trimming works on
// the whole text before it is cut.
std::string TrimBlanks(std::string s, bool left, bool right) {
  std::size_t start = 0, end = s.size();
  if (left)
    while (start < end && BlankSet.Contains(s[start])) ++start;
  if (right)
    while (end > start && BlankSet.Contains(s[end - 1])) --end;
  return s.substr(start, end - start);
}

// One physical line without its line end, cut to 255 and trimmed right.
std::string ReadPhysicalLine(ConfigurationSource& source) {
  std::size_t end = source.Bytes.find('\n', source.Next);
  if (end == std::string::npos) end = source.Bytes.size();
  std::string line = source.Bytes.substr(source.Next, end - source.Next);
  source.Next = end < source.Bytes.size() ? end + 1 : end;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxPhysicalLine) line.resize(kMaxPhysicalLine);
  // Trimmed on the right so that an & followed by blanks still ends the line.
  return TrimBlanks(line, false, true);
}

bool Continues(const std::string& physical) {
  // The first & has to be the last character: "a & b &" does not continue.
  std::size_t amp = physical.find('&');
  return amp != std::string::npos && amp + 1 == physical.size();
}

void ShowProgress(const ConfigurationSource& source, std::int32_t lineCount) {
  WriteText("\r" + source.DisplayName + ": " + LongToText(lineCount, 0) + Spaces(10));
}

}  // namespace

bool OpenConfigurationSource(ConfigurationSource& source, const Text& path, const Text& displayName) {
  source = ConfigurationSource();
  source.DisplayName = displayName;
  HostFile file = OpenHostFile(path.View(), FileAccess::Read);
  if (file == kNoHostFile) return false;
  char buffer[4096];
  for (long got; (got = ReadHostFile(file, buffer, sizeof buffer)) > 0;)
    source.Bytes.append(buffer, static_cast<std::size_t>(got));
  CloseHostFile(file);
  // A 0x1A byte is the DOS end-of-file mark; what follows it is ignored.
  std::size_t eof = source.Bytes.find('\x1A');
  if (eof != std::string::npos) source.Bytes.resize(eof);
  return true;
}

bool SourceAtEnd(const ConfigurationSource& source) { return source.Next >= source.Bytes.size(); }

LogicalLine SplitLogicalLine(const std::string& logical) {
  LogicalLine r;
  std::size_t semicolon = logical.find(';');
  std::string before = logical.substr(0, semicolon);
  if (semicolon != std::string::npos) {
    std::string tail = TrimBlanks(logical.substr(semicolon + 1), true, true);
    if (tail.compare(0, 2, "==") == 0)
      r.DescriptionText = EncodeVariables(Text(TrimBlanks(tail.substr(2), true, true)), DescriptionVariableList);
  }
  r.Line = Text(TrimBlanks(before, true, true));
  return r;
}

LogicalLine ReadLogicalLine(ConfigurationSource& source, std::int32_t& lineCount) {
  while (!SourceAtEnd(source)) {
    std::string physical = ReadPhysicalLine(source);
    std::string logical = physical;
    while (Continues(physical)) {
      // Takes off the & but keeps the blanks before it, so "a &" and "b" join to "a b".
      logical.pop_back();
      if (SourceAtEnd(source)) break;
      physical = ReadPhysicalLine(source);
      logical += physical;
    }
    // Beyond 513 characters the rest of a long continuation is dropped.
    if (logical.size() > kMaxLogicalLine) logical.resize(kMaxLogicalLine);
    // Counts logical lines, comments included, so a continued line counts once and the number can
    // be lower than an editor shows.
    ++lineCount;
    ShowProgress(source, lineCount);
    if (SourceAtEnd(source)) break;  // the last line reads as empty
    // Skips a line only when the semicolon is its first character. " ; tail" is returned as an
    // empty line, which ends an identifier section.
    if (!logical.empty() && logical[0] == ';') continue;
    return SplitLogicalLine(logical);
  }
  return LogicalLine();
}

}  // namespace tav
