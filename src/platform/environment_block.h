// The environment block in the DOS layout, the stand-in for the master
// environment on hosts whose shells keep none: entries "NAME=value" each
// ended by a zero byte, one more zero byte that ends the list, and zero
// bytes of free room up to the block's size, a multiple of 16 of at most
// 32 KiB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tav {

using EnvironmentBlock = std::vector<std::uint8_t>;

inline constexpr std::size_t kEnvironmentBlockGranule = 16;
inline constexpr std::size_t kEnvironmentBlockLimit = 32768;

bool IsValidEnvironmentBlockSize(std::size_t size);

// The offset of the zero byte that ends the list (0 for an empty block);
// the block's size when the list runs to its end without one.
std::size_t EnvironmentBlockUsed(const EnvironmentBlock& block);

// The entries of the list, in order.
std::vector<std::string> EnvironmentBlockEntries(const EnvironmentBlock& block);

// A block holding entries with at least freeRoom bytes of free room after
// the list's final zero byte; nothing when that needs more than 32 KiB or an
// entry is empty or holds a zero byte.
std::optional<EnvironmentBlock> BuildEnvironmentBlock(const std::vector<std::string>& entries,
                                                      std::size_t freeRoom);

}  // namespace tav
