#include "store/record_file.h"

#include <cstring>

#include "store/configuration_records.h"

namespace tav {

RecordFileSlot RecordFileTable[kRecordFileSlots];

namespace {

// Names without a '.' anywhere get the record file's own extension.
Text RecordFileName(const Text& name) {
  if (name.View().find('.') != std::string_view::npos) return name;
  return name + ".RSC";
}

// Handles 0..8 whose slot is open; slot 0 only ever inside CreateRecordFile.
RecordFileSlot* OpenSlot(int handle) {
  if (handle < 0 || handle >= kRecordFileSlots) return nullptr;
  RecordFileSlot& slot = RecordFileTable[handle];
  return slot.OpenFlag ? &slot : nullptr;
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

void CreateRecordFile(const Text& name, std::uint16_t recordSize) {
  std::uint8_t header[kRecordFileHeaderSize];
  BuildRecordFileHeader(recordSize, header);
  RecordFileSlot& slot = RecordFileTable[0];
  slot.File = CreateHostFile(RecordFileName(name).View());
  if (slot.File == kNoHostFile) return;
  WriteHostFile(slot.File, header, kRecordFileHeaderSize);
  CloseHostFile(slot.File);
  slot = RecordFileSlot();
}

int OpenRecordFile(const Text& name) {
  int handle = 1;
  while (handle < kRecordFileSlots && RecordFileTable[handle].OpenFlag) ++handle;
  if (handle >= kRecordFileSlots) return -1;
  Text path = RecordFileName(name);
  HostFile file = OpenHostFile(path.View(), FileAccess::ReadWrite);
  // A file the user may only read (a configuration installed beside the
  // program) still serves for reading; writes to it fail unreported.
  if (file == kNoHostFile && LastDosError() == kDosAccessDenied) file = OpenHostFile(path.View(), FileAccess::Read);
  if (file == kNoHostFile) return -1;
  std::uint8_t header[kRecordFileHeaderSize] = {};
  ReadHostFile(file, header, kRecordFileHeaderSize);
  if (!HasSignature(header)) {
    CloseHostFile(file);
    return -1;
  }
  RecordFileSlot& slot = RecordFileTable[handle];
  slot.File = file;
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
  if (SeekHostFile(slot->File, RecordOffset(n, slot->RecordSize), SeekFrom::Start) >= 0)
    ReadHostFile(slot->File, buffer, slot->RecordSize);
  return true;
}

bool WriteRecord(int handle, std::int32_t n, const void* buffer) {
  RecordFileSlot* slot = OpenSlot(handle);
  if (!slot || n < 0) return false;
  if (SeekHostFile(slot->File, RecordOffset(n, slot->RecordSize), SeekFrom::Start) >= 0)
    WriteHostFile(slot->File, buffer, slot->RecordSize);
  if (n > slot->RecordCount) slot->RecordCount = n;
  return true;
}

void CloseRecordFile(int handle) {
  RecordFileSlot* slot = OpenSlot(handle);
  if (!slot) return;
  std::uint8_t header[kRecordFileHeaderSize] = {};
  if (SeekHostFile(slot->File, 0, SeekFrom::Start) == 0 &&
      ReadHostFile(slot->File, header, kRecordFileHeaderSize) == kRecordFileHeaderSize &&
      little_endian::SignedLong(header + 13) != slot->RecordCount) {
    // Byte 31 is record 0's first byte: it goes back as it was read.
    little_endian::PutLong(header + 13, slot->RecordCount);
    SeekHostFile(slot->File, 0, SeekFrom::Start);
    WriteHostFile(slot->File, header, kRecordFileHeaderSize);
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
