// RecordFile: fixed-size binary records behind a 32-byte header with the
// signature "(RSC 1.00)". Record 0 is the user's own header record and
// begins at offset 31, on the header's last byte; records 1 to RecordCount
// are the data. Open files are small integer handles into RecordFileTable.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"
#include "text/counted_string.h"

namespace tav {

inline constexpr int kRecordFileHeaderSize = 32;
inline constexpr int kRecordZeroOffset = 31;
inline constexpr int kRecordFileSlots = 9;  // 0 is CreateRecordFile's own
inline constexpr std::string_view kRecordFileSignature = "(RSC 1.00)";

// Reads go through a window of up to this many bytes of the file, so that
// loading a table costs a read per window rather than a seek and a read per
// record.
inline constexpr long kRecordWindowSize = 64 * 1024;

struct RecordFileSlot {
  bool OpenFlag = false;
  HostFile File = kNoHostFile;
  std::uint16_t RecordSize = 0;
  std::int32_t RecordCount = 0;
  // The file's length as last seen, and the bytes of the window, which
  // begin at WindowStart; a write empties the window.
  std::int64_t FileSize = 0;
  std::int64_t WindowStart = 0;
  std::vector<std::uint8_t> Window;
};

extern RecordFileSlot RecordFileTable[kRecordFileSlots];

// The 32 header bytes of a new file with that record size.
void BuildRecordFileHeader(std::uint16_t recordSize, std::uint8_t* header);

// Byte offset of record n.
constexpr std::int64_t RecordOffset(std::int32_t n, std::uint16_t recordSize) {
  return kRecordZeroOffset + static_cast<std::int64_t>(n) * recordSize;
}

void InitRecordFiles();
// Writes a file holding only the header (replacing any old one); opens no
// handle. A name without "." gets ".RSC".
// The name is a whole host path (a list in a deep TempDir passes 255).
void CreateRecordFile(std::string_view name, std::uint16_t recordSize);
template <int Max>
void CreateRecordFile(const CountedString<Max>& name, std::uint16_t recordSize) {
  CreateRecordFile(name.View(), recordSize);
}
// Handle 1..8, or -1 for a missing file, a wrong signature or no free slot.
int OpenRecordFile(std::string_view name);
template <int Max>
int OpenRecordFile(const CountedString<Max>& name) {
  return OpenRecordFile(name.View());
}
// The low 16 bits of the slot's count; -1 for a handle not 1..8 or not open.
std::int16_t RecordCount(int handle);
// Record-size bytes into buffer; false (buffer untouched) for a bad handle
// or n outside 0..RecordCount. A short read still counts as done.
bool ReadRecord(int handle, std::int32_t n, void* buffer);
// Raises RecordCount when n lies beyond it; false for a bad handle or n < 0.
bool WriteRecord(int handle, std::int32_t n, const void* buffer);
// Writes a whole new file (replacing any old one), complete before it is
// closed: the header with RecordCount count, record 0 as a new file has it
// (the header's last byte, then zeros), and records 1..count, each made by
// encode(n, bytes) into recordSize bytes that it must fill. The records go
// out through one buffer of a few dozen KiB, so that a long list never
// takes memory of its size. Opens no handle; false when the file could not
// be written.
bool WriteRecordFile(std::string_view name, std::uint16_t recordSize, std::int32_t count,
                     const std::function<void(std::int32_t n, std::uint8_t* bytes)>& encode);
// A record file written front to back in pieces, for a list whose length
// is known only at its end: the records go out through a buffer of a few
// dozen KiB and the header's count is written last, so a long list never
// takes memory of its size.
struct RecordStream {
  HostFile File = kNoHostFile;
  std::uint16_t RecordSize = 0;
  std::int32_t Count = 0;
  bool Failed = false;
  std::vector<std::uint8_t> Buffer;
  std::size_t Used = 0;
};
// Creates the file (replacing any old one) with its header and record 0;
// false when it cannot be made.
bool BeginRecordStream(std::string_view name, std::uint16_t recordSize, RecordStream& stream);
// Room for the next record, recordSize bytes that the caller must fill.
std::uint8_t* AppendRecord(RecordStream& stream);
// Writes what is buffered and the count, closes; false when any write failed.
bool FinishRecordStream(RecordStream& stream);

// Brings the header's count up to date (cutting records above it), closes.
void CloseRecordFile(int handle);
void SetRecordCountAndClose(int handle, std::int32_t count);

}  // namespace tav
