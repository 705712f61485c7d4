// Swap-out: while the command interpreter runs a script, the swap arena
// (the loaded configuration, the identification buffers) is in the swap
// file and its pages are with the host, so that only the rest of the
// program stays in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "text/counted_string.h"

namespace tav {

inline constexpr std::size_t kSwapPieceBytes = 32768;
// The image could not be read back from the swap file.
inline constexpr int kExitSwapFileLost = 254;
// The memory of the image could not be taken back from the host.
inline constexpr int kExitSwapMemoryLost = 255;

// The sizes of the pieces an image of bytes is written and read in, from
// offset 0; the last piece carries the remainder.
std::vector<std::size_t> SwapPieceSizes(std::size_t bytes);

// The file system must have more free room than the image needs.
bool SwapSpaceSuffices(std::int64_t freeBytes, std::size_t imageBytes);

// Reserves the swap file name for the arena's image: created anew for the
// owner only, never through a link, when its file system has room. Puts
// the swap's hook into the end-of-program chain while reserved. False when
// nothing is reserved (the chain is as before), and while an earlier
// reservation stands (that one is left as it is).
bool PrepareSwap(const std::string& name);

// Writes the image, hands its pages to the host, runs program with
// arguments and waits for it, then takes the memory back and reads the
// image in. childStatus gets what RunChildProgram gives. False when the
// image could not be written or its pages not handed back: the image is
// then still in place and the child has not run. After the child, an image
// that cannot be brought back ends the run at once with 254 or 255.
// setup gives the child its standard files, as RunChildProgram takes them.
bool SwapExec(const std::string& program, const std::vector<std::string>& arguments, int& childStatus,
              const ChildSetup& setup = ChildSetup());
// The same with the child started by runChild, which gives its status.
bool SwapExec(const std::function<int()>& runChild, int& childStatus);

// Deletes the swap file and takes the hook out of the chain again.
void ShutdownSwap();

bool SwapReserved();

}  // namespace tav
