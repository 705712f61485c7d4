// Reading TAV.DAT: physical lines joined by a trailing '&', comment lines
// skipped, a ';' tail split off (a "==" tail is the line's description),
// both parts trimmed and cut to 255 characters.
#pragma once

#include <cstdint>
#include <string>

#include "text/counted_string.h"

namespace tav {

// The source, read whole when it is opened.
struct ConfigurationSource {
  std::string Bytes;
  std::size_t Next = 0;
  Text DisplayName;  // shown in the progress count
};

inline constexpr int kMaxPhysicalLine = 255;
inline constexpr int kMaxLogicalLine = 513;

struct LogicalLine {
  Text Line;
  Text DescriptionText;  // already compiled with the description list
};

bool OpenConfigurationSource(ConfigurationSource& source, const Text& path, const Text& displayName);
// No line is left to read. Data after a DOS end-of-text mark (0x1A) is not
// part of the file.
bool SourceAtEnd(const ConfigurationSource& source);

// The next line that is not a comment; the empty line once the end has been
// reached, and for the file's last line, which is never used. Raises
// lineCount for every line read, comments included, and shows the count.
LogicalLine ReadLogicalLine(ConfigurationSource& source, std::int32_t& lineCount);

// The split and trimming of one logical line, without reading or counting.
LogicalLine SplitLogicalLine(const std::string& logical);

}  // namespace tav
