/*
 * Builds, measures and splits environment blocks. EnvironmentBlockUsed finds where the list ends,
 * and EnvironmentBlockEntries relies on that to stay out of the free room. Both also stop at the
 * vector's end, so a block lacking its zero bytes can still be read.
 */
#include "platform/environment_block.h"

namespace tav {

bool IsValidEnvironmentBlockSize(std::size_t size) {
  return size > 0 && size <= kEnvironmentBlockLimit && size % kEnvironmentBlockGranule == 0;
}

std::size_t EnvironmentBlockUsed(const EnvironmentBlock& block) {
  std::size_t used = 0;
  // Each round passes one entry; a zero byte where an entry would start ends the list.
  while (used < block.size() && block[used] != 0) {
    while (used < block.size() && block[used] != 0) ++used;
    if (used < block.size()) ++used;  // the entry's own zero byte
  }
  return used;
}

std::vector<std::string> EnvironmentBlockEntries(const EnvironmentBlock& block) {
  std::vector<std::string> entries;
  std::size_t used = EnvironmentBlockUsed(block);
  std::size_t start = 0;
  while (start < used) {
    std::size_t end = start;
    while (end < used && block[end] != 0) ++end;
    entries.emplace_back(block.begin() + static_cast<std::ptrdiff_t>(start),
                         block.begin() + static_cast<std::ptrdiff_t>(end));
    // An entry cut off by the block's end leaves start beyond used, which also ends the loop.
    start = end + 1;
  }
  return entries;
}

std::optional<EnvironmentBlock> BuildEnvironmentBlock(const std::vector<std::string>& entries,
                                                      std::size_t freeRoom) {
  EnvironmentBlock block;
  for (const std::string& entry : entries) {
    // An empty entry would read back as the end of the list, and an inner zero byte would split
    // one entry into two.
    if (entry.empty() || entry.find('\0') != std::string::npos) return std::nullopt;
    if (block.size() + entry.size() + 1 > kEnvironmentBlockLimit) return std::nullopt;
    block.insert(block.end(), entry.begin(), entry.end());
    block.push_back(0);
  }
  std::size_t size = block.size() + 1 + freeRoom;
  // Rounds up to whole granules: "A=1" with no free room needs 5 bytes and gets 16.
  size = (size + kEnvironmentBlockGranule - 1) / kEnvironmentBlockGranule * kEnvironmentBlockGranule;
  if (size > kEnvironmentBlockLimit) return std::nullopt;
  block.resize(size, 0);
  return block;
}

}  // namespace tav
