/*
 * Derives the executable layout from a copy of the header in the cached head and keeps it in the
 * ProbedFile.
 */
#include <cstring>

#include "identify/executable_probe.h"
#include "identify/probed_file.h"

namespace tav {

// Measured from the head already read: the first 64 bytes are the header.
const ExecutableLayout& ProbedLayout(ProbedFile& file) {
  if (file.LayoutRead) return file.Layout;
  file.LayoutRead = true;
  ExecutableLayout layout;
  // A file shorter than the header gives nullptr; the layout then keeps its -1 values and is not
  // executable.
  if (const unsigned char* bytes = CachedProbedBytes(file, 0, kExeHeaderSize)) {
    ExeHeader header;
    std::memcpy(header.Bytes, bytes, kExeHeaderSize);
    layout.ImageEnd = ImageEndOf(header);
    layout.HeaderSize = HeaderSizeOf(header);
    layout.InitialIp = InitialIpOf(header);
    layout.EntryOffset = EntryOffsetOf(header);
    layout.NewHeaderOffset = NewHeaderOffsetOf(header);
    // The offsets are filled even without the signature, so Executable must be tested before they
    // are used.
    layout.Executable = HasExeSignature(header) && layout.ImageEnd > 0;
  }
  file.Layout = layout;
  return file.Layout;
}

}  // namespace tav
