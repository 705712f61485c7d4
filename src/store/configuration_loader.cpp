#include <algorithm>

#include "store/byte_scrambler.h"
#include "store/compiled_configuration.h"
#include "store/record_file.h"
#include "store/string_store.h"

namespace tav {
namespace {

// Opens one record file and checks record 0; -1 when either fails, the
// file then closed again so that its slot is free.
int OpenCheckedRecordFile(const Text& path, int recordSize, bool (*valid)(const std::uint8_t*)) {
  int handle = OpenRecordFile(path);
  if (handle <= 0) return -1;
  // The size first: record 0 of another size would not fit the buffer.
  std::uint8_t record[kIdentifierRecordSize] = {};
  if (RecordFileTable[handle].RecordSize != recordSize || !ReadRecord(handle, 0, record) || !valid(record)) {
    CloseRecordFile(handle);
    return -1;
  }
  return handle;
}

// The number of data records the table takes: what the file claims, but
// never below 0 or beyond the table's room.
std::int16_t TableCount(int handle, int room) {
  return static_cast<std::int16_t>(std::clamp<int>(RecordCount(handle), 0, room));
}

}  // namespace

void LoadConfiguration(const ConfigurationFileNameSet& names, const CountedString<255>& programBasePath) {
  CloseConfiguration();
  Text directory = ConfigurationDirectory(names, programBasePath);

  IdentifiersHandle = OpenCheckedRecordFile(ConfigurationPath(directory, names.Identifiers),
                                            kIdentifierRecordSize, IdentifiersCheckRecordValid);
  TypesHandle = OpenCheckedRecordFile(ConfigurationPath(directory, names.Types), kFileTypeRecordSize,
                                      TypesCheckRecordValid);
  StringsHandle = OpenStringStore(ConfigurationPath(directory, names.Strings), kStoreKey, kStoreStep);
  if (StringsHandle > 0 && GetString(StringsHandle, 1) != kStoreCheckText) FreeStringStore(StringsHandle);
  StringsHandle = StringsHandle > 0 ? StringsHandle : -1;

  FileTypeCount = TypesHandle > 0 ? TableCount(TypesHandle, kMaxFileTypes) : 0;
  IdentifierCount = IdentifiersHandle > 0 ? TableCount(IdentifiersHandle, kMaxIdentifiers) : 0;

  std::uint8_t record[kIdentifierRecordSize];
  for (int k = 1; k <= FileTypeCount; ++k) {
    std::fill(record, record + kIdentifierRecordSize, 0);
    ReadRecord(TypesHandle, k, record);
    FileTypeTable[k - 1] = DecodeFileTypeRecord(record);
  }
  for (int k = 1; k <= IdentifierCount; ++k) {
    std::fill(record, record + kIdentifierRecordSize, 0);
    ReadRecord(IdentifiersHandle, k, record);
    IdentifierTable[k - 1] = DecodeIdentifierRecord(record);
  }
  ++ConfigurationGeneration;
}

}  // namespace tav
