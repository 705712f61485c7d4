#include <algorithm>
#include <vector>

#include "platform/console.h"
#include "store/compiled_configuration.h"
#include "store/record_file.h"
#include "store/string_store.h"
#include "text/string_utils.h"

namespace tav {

// Entries of 19 characters, four to a line: a type with one identifier
// shows its own number and ".", one with several how many and "*".
void ShowConfiguration(int typesHandle, int stringsHandle) {
  if (typesHandle <= 0 || stringsHandle <= 0) return;
  int n = RecordCount(typesHandle);
  // Room for whatever record size the file has, so that no read overruns.
  std::vector<std::uint8_t> bytes(std::max<std::size_t>(RecordFileTable[typesHandle].RecordSize, kFileTypeRecordSize));
  for (int k = 1; k <= n; ++k) {
    std::fill(bytes.begin(), bytes.end(), 0);
    ReadRecord(typesHandle, k, bytes.data());
    FileTypeRecord r = DecodeFileTypeRecord(bytes.data());
    Text entry = r.IdentifierTotal == 1 ? LongToText(k, 2) + "." : LongToText(r.IdentifierTotal, 2) + "*";
    entry += PadRight(GetString(stringsHandle, r.NameNumber), 16);
    WriteText(entry);
    if (k % 4 == 0 && k < n) WriteTextLine();
  }
  WriteTextLine();
  WriteTextLine();
}

}  // namespace tav
