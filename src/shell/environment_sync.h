// The interpreter's side of the environment block. Started without
// TAVENVBLOCK it is a primary interpreter: it keeps its environment in a
// block file of its own for the programs it starts, names the file in their
// TAVENVBLOCK and takes the block back after each of them. Started with
// TAVENVBLOCK it is a secondary one and leaves the block alone.
#pragma once

#include <string>
#include <vector>

namespace tav {

inline constexpr std::size_t kBlockFreeRoom = 256;

void StartShellEnvironment();  // the host environment, and the block file
void EndShellEnvironment();    // removes the block file

// Before programs run: the block gets the environment, which the programs
// get as theirs with TAVENVBLOCK naming the block.
std::vector<std::string> PrepareProgramEnvironment();
// After they ended: the block, as they left it, becomes the environment.
void TakeBackProgramEnvironment();

}  // namespace tav
