// The configuration compiler: TAV.DAT into TAV.ECS, TAV.ECR and TAV.ECX.
#pragma once

#include <cstdint>

#include "run/run_options.h"
#include "text/counted_string.h"

namespace tav {

// The state of one compilation: the three output handles and the counts
// compiled so far.
struct CompilerStateRecord {
  int StringsHandle = -1;
  int TypesHandle = -1;
  int IdentifiersHandle = -1;
  std::int16_t FileTypeCount = 0;
  std::int16_t IdentifierCount = 0;
  std::int32_t LineCount = 0;
};

inline constexpr int kMaxIdentifiersPerBlock = 1024;

// Results handed to the driver as termination codes.
enum CompileResult : int { kCompiled = 0, kSourceNotOpened = 5, kNothingCompiled = 6 };

// Finds the source in the current directory, else beside the program, and
// writes the compiled files next to it. 0 also when there is no source.
// verbose: the error lines of dropped blocks and the listing at the end
// (the driver's opposite of QuietFlag).
int CompileConfiguration(const ConfigurationFileNameSet& names, const CountedString<255>& programBasePath,
                         bool verbose = false);

}  // namespace tav
