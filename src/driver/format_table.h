// The table of every configured type (--formats): its name, whether it is
// extracted or only identified, the actions its templates serve, and each
// program it names with the path found or "missing" and the package that
// holds it.
#pragma once

#include <string>
#include <vector>

#include "run/run.h"
#include "store/compiled_configuration.h"
#include "text/counted_string.h"

namespace tav {

struct FormatProgram {
  Text Name;       // as the configuration names it
  Text FoundPath;  // empty when missing
  Text Package;    // from the package table; empty when it names none
  bool IsArchive = false;  // "*": the archive runs itself
};

struct FormatEntry {
  Text Name;
  bool Extracts = false;
  std::vector<std::string> Actions;  // the short words of the served actions
  std::vector<FormatProgram> Programs;
};

// The short words of the seven actions, in ActionCode order.
inline constexpr const char* kActionShortWords[7] = {"x", "xp", "r", "rp", "t", "d", "l"};

// The entries of the loaded configuration, in table order.
std::vector<FormatEntry> CollectFormats(const Run& run, const LoadedConfiguration& configuration);

// The lines that show one entry.
std::vector<std::string> FormatLines(const FormatEntry& entry);

// Writes the table of the loaded configuration.
void ListFormats(const Run& run, const LoadedConfiguration& configuration);

}  // namespace tav
