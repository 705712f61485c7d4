#include "process/master_environment.h"

#include <cstring>

#include "platform/environment.h"
#include "platform/environment_block_file.h"
#include "text/string_utils.h"

namespace tav {

MasterEnvironment RunMasterEnvironment;

void LocateMasterEnvironment(MasterEnvironment& descriptor) {
  descriptor = MasterEnvironment();
  std::optional<std::string> path = GetEnvironmentValue("TAVENVBLOCK");
  EnvironmentBlock block;
  if (!path || path->empty() || !ReadEnvironmentBlockFile(*path, block)) return;
  descriptor.BlockFile = *path;
  descriptor.Size = static_cast<std::uint16_t>(block.size());
}

bool SetBlockVariable(EnvironmentBlock& block, Text name, Text value) {
  if (name.Empty() || block.empty()) return false;
  name = UpperText(name);
  if (name.At(name.Length()) != '=') name.Append('=');
  const std::size_t size = block.size();
  const std::size_t nameLength = static_cast<std::size_t>(name.Length());

  // The entries up to the list's final zero byte, and the first that begins
  // with name, byte for byte (the entries' own case is not folded).
  std::size_t used = 0;
  std::size_t match = 0, old = 0;
  bool found = false;
  while (used < size && block[used] != 0) {
    std::size_t end = used;
    while (end < size && block[end] != 0) ++end;
    if (end >= size) return false;  // no zero byte ends the list: not a block we can edit
    if (!found && end - used >= nameLength && std::memcmp(&block[used], name.Data(), nameLength) == 0) {
      found = true;
      match = used;
      old = end - used;
    }
    used = end + 1;
  }
  if (used >= size) return false;

  const std::size_t need = nameLength + static_cast<std::size_t>(value.Length());
  const std::size_t extra = found ? 0 : 1;
  if (!value.Empty() && used + need + extra >= size + old) return false;

  // A replaced variable moves to the end of the list.
  if (found) {
    std::size_t from = match + old + 1;
    std::memmove(&block[match], &block[from], used - from);
    used -= old + 1;
  }
  if (!value.Empty()) {
    std::memcpy(&block[used], name.Data(), nameLength);
    std::memcpy(&block[used + nameLength], value.Data(), static_cast<std::size_t>(value.Length()));
    used += need;
  }
  std::memset(&block[used], 0, size - used);
  return true;
}

bool SetMasterVariable(const MasterEnvironment& descriptor, Text name, Text value) {
  if (descriptor.BlockFile.empty() || name.Empty()) return false;
  EnvironmentBlock block;
  if (!ReadEnvironmentBlockFile(descriptor.BlockFile, block) || block.size() != descriptor.Size) return false;
  if (!SetBlockVariable(block, name, value)) return false;
  // One write of the whole block, so a reader never sees half of it.
  return WriteEnvironmentBlockFile(descriptor.BlockFile, block);
}

}  // namespace tav
