/*
 * Reads the directory from the end of the file backwards: the trailer gives the member count, the
 * count gives the offset where the entries start, and the member sizes must add up to that offset.
 * Entries are appended while the checks still run, so the public function clears the list on
 * failure and the caller gets all of them or none.
 */
#include "sfx/trosk_directory.h"

#include <cstring>

#include "text/little_endian.h"

namespace tav {
namespace {

bool ReadEntries(HostFile archive, std::vector<MemberEntry>& entries) {
  std::int64_t fileSize = HostFileSize(archive);
  if (fileSize < kTrailerSize) return false;
  std::uint8_t trailer[kTrailerSize];
  if (SeekHostFile(archive, fileSize - kTrailerSize, SeekFrom::Start) < 0) return false;
  if (ReadHostFile(archive, trailer, kTrailerSize) != kTrailerSize) return false;
  if (std::memcmp(trailer + 2, TrailerSignature, sizeof TrailerSignature) != 0) return false;
  int count = little_endian::Word(trailer);
  if (count > kMaxMembers) return false;
  // Returns before the sizes are compared, so any bytes may precede the trailer.
  if (count == 0) return true;

  // With two members, a 57-byte file gives 57 - 5 - 44 = 8.
  std::int64_t directoryStart = fileSize - kTrailerSize - static_cast<std::int64_t>(count) * kMemberEntrySize;
  if (directoryStart < 0) return false;
  std::vector<std::uint8_t> directory(static_cast<std::size_t>(count) * kMemberEntrySize);
  if (SeekHostFile(archive, directoryStart, SeekFrom::Start) < 0) return false;
  if (ReadHostFile(archive, directory.data(), static_cast<long>(directory.size())) !=
      static_cast<long>(directory.size()))
    return false;

  std::int64_t dataSize = 0;
  for (int i = 0; i < count; ++i) {
    MemberEntry entry = DecodeMemberEntry(directory.data() + static_cast<std::size_t>(i) * kMemberEntrySize);
    // Without this, sizes of 12 and -4 would pass as 8 bytes of data.
    if (entry.size < 0) return false;
    dataSize += entry.size;
    entries.push_back(entry);
  }
  return dataSize == directoryStart;
}

}  // namespace

bool ReadTroskDirectory(HostFile archive, std::vector<MemberEntry>& entries) {
  entries.clear();
  if (ReadEntries(archive, entries)) return true;
  entries.clear();
  return false;
}

}  // namespace tav
