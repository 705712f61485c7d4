// The master environment: where a run leaves RAVARO for whoever called it.
// A POSIX shell keeps no DOS master environment; its stand-in is the
// environment block file that TAVENVBLOCK names (tavcmd keeps one, and the
// shell function config/tav.sh makes one for each call of tav).
#pragma once

#include <cstdint>
#include <string>

#include "platform/environment_block.h"
#include "text/counted_string.h"

namespace tav {

// The block file and its size; an empty BlockFile is the zero descriptor.
struct MasterEnvironment {
  std::string BlockFile;
  std::uint16_t Size = 0;
};

// The run flow's descriptor, kept for the whole run.
extern MasterEnvironment RunMasterEnvironment;

// The file TAVENVBLOCK names when it is a regular file owned by the user
// whose size is a valid block size; otherwise the zero descriptor.
void LocateMasterEnvironment(MasterEnvironment& descriptor);

// Sets name=value, or deletes name when value is empty, in the block; true
// when done (also when there was nothing to delete). False, with the block
// untouched, for the zero descriptor, an empty name, a block that is no
// longer what was located, or an entry that does not fit.
bool SetMasterVariable(const MasterEnvironment& descriptor, Text name, Text value);

// The same on a block in memory.
bool SetBlockVariable(EnvironmentBlock& block, Text name, Text value);

}  // namespace tav
