// Unpacking into a directory of its own (--fresh): the unarchiver writes
// into a private directory made inside the target; afterwards a lone
// top-level entry is moved into the target, or else the directory is
// renamed after the archive. A taken name gets ".1", ".2", ...: nothing in
// the target is replaced and a tarbomb never spills. After a failure what
// was unpacked stays in the private directory.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/fresh_directory.h"
#include "text/counted_string.h"

namespace tav {

struct FreshExtraction {
  std::string Target;   // absolute, no separator at its end
  std::string Private;  // the unarchiver's output directory, inside Target
  std::string Result;   // where the files went; empty when nothing came
  bool Kept = false;    // left in Private: the run failed or was broken off
  // The target and the private directory, held open from the start: the
  // files are moved out from these, never again by the target's path.
  std::unique_ptr<FreshPlacement> Place;
};

// Makes the target (-W, else the current directory) when missing, and the
// private directory inside it; false when either cannot be made.
bool BeginFreshExtraction(const Text& outputPath, FreshExtraction& fresh);

// After the unarchiver: a failed run keeps what it unpacked in the private
// directory (an empty one goes); otherwise the files are moved into the
// target under a free name, from archiveName without its extension.
void FinishFreshExtraction(FreshExtraction& fresh, std::string_view archiveName, bool failed);

// The name for the n-th try (0: the name itself, then ".1", ".2", ...).
std::string NumberedName(std::string_view name, int n);

// The line that says where a failed run left its files.
std::string KeptLine(const FreshExtraction& fresh);

}  // namespace tav
