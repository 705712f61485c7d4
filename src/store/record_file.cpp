#include "store/record_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "store/configuration_records.h"

namespace tav {

RecordFileSlot RecordFileTable[kRecordFileSlots];

namespace {

// Names without a '.' anywhere get the record file's own extension.
std::string RecordFileName(std::string_view name) {
  std::string path(name);
  if (name.find('.') == std::string_view::npos) path += ".RSC";
  return path;
}

// Handles 0..8 whose slot is open; slot 0 only ever inside CreateRecordFile.
RecordFileSlot* OpenSlot(int handle) {
  if (handle < 0 || handle >= kRecordFileSlots) return nullptr;
  RecordFileSlot& slot = RecordFileTable[handle];
  return slot.OpenFlag ? &slot : nullptr;
}

// count bytes from offset into buffer, through the slot's window: the
// window is filled from offset when it does not hold them. Bytes beyond the
// file's end are left as they were in buffer, as a short read leaves them.
void ReadThroughWindow(RecordFileSlot& slot, std::int64_t offset, void* buffer, long count) {
  std::int64_t windowEnd = slot.WindowStart + static_cast<std::int64_t>(slot.Window.size());
  bool held = offset >= slot.WindowStart && (offset + count <= windowEnd || windowEnd >= slot.FileSize);
  if (!held || slot.Window.empty()) {
    long want = static_cast<long>(std::clamp<std::int64_t>(slot.FileSize - offset, 0, std::max(kRecordWindowSize, count)));
    slot.Window.resize(static_cast<std::size_t>(want));
    slot.WindowStart = offset;
    long got = 0;
    if (want > 0) got = ReadHostFileAt(slot.File, offset, slot.Window.data(), want);
    slot.Window.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    windowEnd = offset + static_cast<std::int64_t>(slot.Window.size());
  }
  std::int64_t available = std::clamp<std::int64_t>(windowEnd - offset, 0, count);
  if (available > 0) std::memcpy(buffer, slot.Window.data() + (offset - slot.WindowStart), static_cast<std::size_t>(available));
}

// Writes count bytes at offset; the window no longer tells what the file holds.
void WriteAt(RecordFileSlot& slot, std::int64_t offset, const void* buffer, long count) {
  slot.Window.clear();
  if (SeekHostFile(slot.File, offset, SeekFrom::Start) < 0) return;
  long written = WriteHostFile(slot.File, buffer, count);
  if (written > 0) slot.FileSize = std::max(slot.FileSize, offset + written);
}

bool HasSignature(const std::uint8_t* header) {
  return header[0] == kRecordFileSignature.size() &&
         std::memcmp(header + 1, kRecordFileSignature.data(), kRecordFileSignature.size()) == 0;
}

}  // namespace

void BuildRecordFileHeader(std::uint16_t recordSize, std::uint8_t* header) {
  std::memset(header, 0, kRecordFileHeaderSize);
  header[0] = static_cast<std::uint8_t>(kRecordFileSignature.size());
  std::memcpy(header + 1, kRecordFileSignature.data(), kRecordFileSignature.size());
  little_endian::PutWord(header + 11, static_cast<std::int16_t>(recordSize));
  little_endian::PutLong(header + 13, 0);
  header[18] = 0x1A;
  header[31] = 0x1A;
}

void InitRecordFiles() {
  for (RecordFileSlot& slot : RecordFileTable) slot = RecordFileSlot();
}

void CreateRecordFile(std::string_view name, std::uint16_t recordSize) {
  std::uint8_t header[kRecordFileHeaderSize];
  BuildRecordFileHeader(recordSize, header);
  RecordFileSlot& slot = RecordFileTable[0];
  slot.File = CreateHostFile(RecordFileName(name));
  if (slot.File == kNoHostFile) return;
  WriteHostFile(slot.File, header, kRecordFileHeaderSize);
  CloseHostFile(slot.File);
  slot = RecordFileSlot();
}

int OpenRecordFile(std::string_view name) {
  int handle = 1;
  while (handle < kRecordFileSlots && RecordFileTable[handle].OpenFlag) ++handle;
  if (handle >= kRecordFileSlots) return -1;
  std::string path = RecordFileName(name);
  HostFile file = OpenHostFile(path, FileAccess::ReadWrite);
  // A file the user may only read (a configuration installed beside the
  // program) still serves for reading; writes to it fail unreported.
  if (file == kNoHostFile && LastDosError() == kDosAccessDenied) file = OpenHostFile(path, FileAccess::Read);
  if (file == kNoHostFile) return -1;
  RecordFileSlot& slot = RecordFileTable[handle];
  slot = RecordFileSlot();
  slot.File = file;
  slot.FileSize = std::max<std::int64_t>(HostFileSize(file), 0);
  // The header comes with the first window of records.
  std::uint8_t header[kRecordFileHeaderSize] = {};
  ReadThroughWindow(slot, 0, header, kRecordFileHeaderSize);
  if (!HasSignature(header)) {
    CloseHostFile(file);
    slot = RecordFileSlot();
    return -1;
  }
  slot.RecordSize = static_cast<std::uint16_t>(little_endian::SignedWord(header + 11));
  slot.RecordCount = little_endian::SignedLong(header + 13);
  slot.OpenFlag = true;
  return handle;
}

std::int16_t RecordCount(int handle) {
  if (handle < 1 || handle >= kRecordFileSlots || !RecordFileTable[handle].OpenFlag) return -1;
  return static_cast<std::int16_t>(RecordFileTable[handle].RecordCount & 0xFFFF);
}

bool ReadRecord(int handle, std::int32_t n, void* buffer) {
  RecordFileSlot* slot = OpenSlot(handle);
  if (!slot || n < 0 || n > slot->RecordCount) return false;
  ReadThroughWindow(*slot, RecordOffset(n, slot->RecordSize), buffer, slot->RecordSize);
  return true;
}

bool WriteRecord(int handle, std::int32_t n, const void* buffer) {
  RecordFileSlot* slot = OpenSlot(handle);
  if (!slot || n < 0) return false;
  WriteAt(*slot, RecordOffset(n, slot->RecordSize), buffer, slot->RecordSize);
  if (n > slot->RecordCount) slot->RecordCount = n;
  return true;
}

bool BeginRecordStream(std::string_view name, std::uint16_t recordSize, RecordStream& stream) {
  constexpr std::size_t kChunkBytes = 64 * 1024;
  stream = RecordStream();
  if (recordSize == 0) return false;
  const std::size_t front = static_cast<std::size_t>(RecordOffset(1, recordSize));
  const std::size_t perChunk = std::max<std::size_t>(1, kChunkBytes / recordSize);
  stream.Buffer.resize(std::max(front, perChunk * recordSize));
  stream.RecordSize = recordSize;
  // Only the header and record 0 are cleared; each record is filled whole.
  BuildRecordFileHeader(recordSize, stream.Buffer.data());
  std::memset(stream.Buffer.data() + kRecordFileHeaderSize, 0, front - kRecordFileHeaderSize);
  stream.File = CreateHostFile(RecordFileName(name));
  if (stream.File == kNoHostFile) return false;
  stream.Failed = WriteHostFile(stream.File, stream.Buffer.data(), static_cast<long>(front)) != static_cast<long>(front);
  return true;
}

namespace {

void WriteBuffered(RecordStream& stream) {
  if (stream.Used == 0) return;
  if (!stream.Failed)
    stream.Failed = WriteHostFile(stream.File, stream.Buffer.data(), static_cast<long>(stream.Used)) !=
                    static_cast<long>(stream.Used);
  stream.Used = 0;
}

}  // namespace

std::uint8_t* AppendRecord(RecordStream& stream) {
  if (stream.Used + stream.RecordSize > stream.Buffer.size()) WriteBuffered(stream);
  std::uint8_t* bytes = stream.Buffer.data() + stream.Used;
  stream.Used += stream.RecordSize;
  ++stream.Count;
  return bytes;
}

bool FinishRecordStream(RecordStream& stream) {
  if (stream.File == kNoHostFile) return false;
  WriteBuffered(stream);
  std::uint8_t count[4];
  little_endian::PutLong(count, stream.Count);
  bool written = !stream.Failed && SeekHostFile(stream.File, 13, SeekFrom::Start) >= 0 &&
                 WriteHostFile(stream.File, count, 4) == 4;
  bool closed = CloseHostFile(stream.File);
  stream.File = kNoHostFile;
  stream.Buffer = std::vector<std::uint8_t>();
  return closed && written;
}

bool WriteRecordFile(std::string_view name, std::uint16_t recordSize, std::int32_t count,
                     const std::function<void(std::int32_t n, std::uint8_t* bytes)>& encode) {
  if (count < 0) return false;
  RecordStream stream;
  if (!BeginRecordStream(name, recordSize, stream)) return false;
  for (std::int32_t n = 1; n <= count; ++n) encode(n, AppendRecord(stream));
  return FinishRecordStream(stream);
}

void CloseRecordFile(int handle) {
  RecordFileSlot* slot = OpenSlot(handle);
  if (!slot) return;
  std::uint8_t header[kRecordFileHeaderSize] = {};
  // The window serves when it still starts at the header; otherwise the 32
  // bytes alone are read, not a window that nothing reads any more.
  bool read = slot->WindowStart == 0 && slot->Window.size() >= kRecordFileHeaderSize;
  if (read) std::memcpy(header, slot->Window.data(), kRecordFileHeaderSize);
  else read = ReadHostFileAt(slot->File, 0, header, kRecordFileHeaderSize) == kRecordFileHeaderSize;
  if (read && little_endian::SignedLong(header + 13) != slot->RecordCount) {
    // Byte 31 is record 0's first byte: it goes back as it was read.
    little_endian::PutLong(header + 13, slot->RecordCount);
    WriteAt(*slot, 0, header, kRecordFileHeaderSize);
    TruncateHostFile(slot->File, RecordOffset(slot->RecordCount + 1, slot->RecordSize));
  }
  CloseHostFile(slot->File);
  *slot = RecordFileSlot();
}

void SetRecordCountAndClose(int handle, std::int32_t count) {
  RecordFileSlot* slot = OpenSlot(handle);
  if (!slot) return;
  slot->RecordCount = count;
  CloseRecordFile(handle);
}

}  // namespace tav
