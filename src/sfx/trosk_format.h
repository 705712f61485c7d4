// The TROSK archive: member data from offset 0, then one 22-byte entry per
// member, the 16-bit member count and the three-byte trailer signature.
// The extractor that unpacks it is itself the first member, so that the
// archive is a program that unpacks itself.
#pragma once

#include <cstdint>

#include "platform/file_stamp.h"
#include "text/counted_string.h"

namespace tav {

inline constexpr std::uint8_t TrailerSignature[3] = {0x01, 'K', 'X'};
inline constexpr int kTrailerSize = 5;  // member count and signature
inline constexpr int kMemberEntrySize = 22;
// The directory's size in bytes is a 16-bit number.
inline constexpr int kMaxMembers = 65535 / kMemberEntrySize;  // 2978
inline constexpr int kMemberNameSize = 12;
inline constexpr long kCopyBlockSize = 32000;

struct MemberEntry {
  std::uint8_t nameLength = 0;  // as stored; above 12 in damaged archives
  CountedString<kMemberNameSize> name;  // the first min(nameLength, 12) bytes
  std::uint8_t attributes = 0;
  std::int32_t size = 0;
  DosFileStamp stamp;
};

MemberEntry DecodeMemberEntry(const std::uint8_t* bytes);
void EncodeMemberEntry(const MemberEntry& entry, std::uint8_t* bytes);

void EncodeTrailer(std::uint16_t memberCount, std::uint8_t* bytes);

// The name under which the member may be written into the current
// directory: 1 to 12 bytes, no path separator or drive colon of any host, not "." or "..",
// no control character (which no DOS name holds).
bool IsPlainMemberName(const MemberEntry& entry);

}  // namespace tav
