#include "process/swap_out.h"

#include "platform/child_process.h"
#include "platform/directory_search.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "platform/new_file.h"
#include "platform/swap_arena.h"
#include "run/termination.h"

namespace tav {
namespace {

struct SwapState {
  bool Reserved = false;
  HostFile File = kNoHostFile;
  std::string Name;
  std::size_t Bytes = 0;
  EndOfProgramHook SavedHook = nullptr;
};

SwapState Swap;

// ShutdownSwap puts the saved hook back into EndOfProgram, so RunEndOfProgramChain finds it there
// and goes on to it.
void SwapEndHook() { ShutdownSwap(); }

// A file left under the name by an earlier run of this program goes; a
// link or anything else under it keeps the name from being used.
HostFile CreateSwapFile(const std::string& name) {
  HostFile file = CreateNewHostFile(name, NewFileMode::Private);
  if (file != kNoHostFile || LookUpHostEntry(name).kind != HostEntryKind::File) return file;
  if (!DeleteHostFile(name)) return kNoHostFile;
  return CreateNewHostFile(name, NewFileMode::Private);
}

// The image goes out in one write: the pieces matter only for the way
// back, where each one is read into pages taken back in turn.
bool WriteImage() {
  if (SeekHostFile(Swap.File, 0, SeekFrom::Start) < 0) return false;
  const long bytes = static_cast<long>(Swap.Bytes);
  return WriteHostFile(Swap.File, ArenaBase(), bytes) == bytes;
}

bool ReadImage() {
  // Writing left the position at the end of the image.
  if (SeekHostFile(Swap.File, 0, SeekFrom::Start) < 0) return false;
  std::uint8_t* at = ArenaBase();
  for (std::size_t piece : SwapPieceSizes(Swap.Bytes)) {
    if (ReadHostFile(Swap.File, at, static_cast<long>(piece)) != static_cast<long>(piece)) return false;
    at += piece;
  }
  return true;
}

}  // namespace

std::vector<std::size_t> SwapPieceSizes(std::size_t bytes) {
  std::vector<std::size_t> pieces;
  for (std::size_t done = 0; done < bytes; done += kSwapPieceBytes)
    pieces.push_back(bytes - done < kSwapPieceBytes ? bytes - done : kSwapPieceBytes);
  return pieces;
}

bool SwapSpaceSuffices(std::int64_t freeBytes, std::size_t imageBytes) {
  // The sign is tested before the cast: -1 would become the largest unsigned value and pass.
  return freeBytes >= 0 && static_cast<std::uint64_t>(freeBytes) > imageBytes;
}

bool PrepareSwap(const std::string& name) {
  if (Swap.Reserved) return false;
  std::size_t bytes = ArenaImageSize();
  if (bytes == 0) return false;
  Swap.SavedHook = EndOfProgram;
  EndOfProgram = SwapEndHook;
  std::string path(name);
  if (!path.empty() && SwapSpaceSuffices(FreeDiskSpace(DirectoryPart(path)), bytes)) {
    HostFile file = CreateSwapFile(path);
    if (file != kNoHostFile) {
      Swap.Reserved = true;
      Swap.File = file;
      Swap.Name = path;
      Swap.Bytes = bytes;
      return true;
    }
  }
  EndOfProgram = Swap.SavedHook;
  return false;
}

bool SwapExec(const std::string& program, const std::vector<std::string>& arguments, int& childStatus,
              const ChildSetup& setup) {
  return SwapExec([&] { return RunChildProgram(program, arguments, setup); }, childStatus);
}

bool SwapExec(const std::function<int()>& runChild, int& childStatus) {
  // An arena that grew or shrank since PrepareSwap no longer matches the reserved size.
  if (!Swap.Reserved || ArenaImageSize() != Swap.Bytes) return false;
  // The pages go only after every piece is written, since until then memory holds the only copy.
  if (!WriteImage() || !ReleaseArenaPages()) return false;
  childStatus = runChild();
  // Nothing of the image may be used before it is back, and the run's end
  // touches none of it.
  if (!TakeBackArenaPages()) TerminateWithMessage(kExitSwapMemoryLost, "");
  if (!ReadImage()) TerminateWithMessage(kExitSwapFileLost, "");
  return true;
}

// Without a reservation this changes nothing, so it may be called again after the chain has run.
// Resetting Swap lets PrepareSwap reserve anew.
void ShutdownSwap() {
  if (!Swap.Reserved) return;
  EndOfProgram = Swap.SavedHook;
  CloseHostFile(Swap.File);
  DeleteHostFile(Swap.Name);
  Swap = SwapState();
}

bool SwapReserved() { return Swap.Reserved; }

}  // namespace tav
