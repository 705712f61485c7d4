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

void LoadConfiguration(LoadedConfiguration& c, const ConfigurationFileNameSet& names,
                       const CountedString<255>& programBasePath) {
  CloseConfiguration(c);
  Text directory = ConfigurationDirectory(names, programBasePath);

  c.IdentifiersHandle = OpenCheckedRecordFile(ConfigurationPath(directory, names.Identifiers),
                                            kIdentifierRecordSize, IdentifiersCheckRecordValid);
  c.TypesHandle = OpenCheckedRecordFile(ConfigurationPath(directory, names.Types), kFileTypeRecordSize,
                                      TypesCheckRecordValid);
  c.StringsHandle = OpenStringStore(ConfigurationPath(directory, names.Strings), kStoreKey, kStoreStep);
  if (c.StringsHandle > 0 && GetString(c.StringsHandle, 1) != kStoreCheckText) FreeStringStore(c.StringsHandle);
  c.StringsHandle = c.StringsHandle > 0 ? c.StringsHandle : -1;

  c.FileTypeCount = c.TypesHandle > 0 ? TableCount(c.TypesHandle, kMaxFileTypes) : 0;
  c.IdentifierCount = c.IdentifiersHandle > 0 ? TableCount(c.IdentifiersHandle, kMaxIdentifiers) : 0;

  std::uint8_t record[kIdentifierRecordSize];
  for (int k = 1; k <= c.FileTypeCount; ++k) {
    std::fill(record, record + kIdentifierRecordSize, 0);
    ReadRecord(c.TypesHandle, k, record);
    c.FileTypeTable[k - 1] = DecodeFileTypeRecord(record);
  }
  for (int k = 1; k <= c.IdentifierCount; ++k) {
    std::fill(record, record + kIdentifierRecordSize, 0);
    ReadRecord(c.IdentifiersHandle, k, record);
    c.IdentifierTable[k - 1] = DecodeIdentifierRecord(record);
  }
}

}  // namespace tav
