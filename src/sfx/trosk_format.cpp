/*
 * Translates between MemberEntry and its fixed 22 bytes: name length at 0, name from 1, attributes
 * at 13, size at 14, time at 18, date at 20. Encoding and decoding must agree on these offsets.
 * Decoding accepts damaged values as they are; IsPlainMemberName judges the name afterwards.
 */
#include "sfx/trosk_format.h"

#include <cstring>

#include "text/little_endian.h"

namespace tav {

using little_endian::PutWord;
using little_endian::Word;

MemberEntry DecodeMemberEntry(const std::uint8_t* bytes) {
  MemberEntry entry;
  entry.nameLength = bytes[0];
  // A stored length of 200 would otherwise read on into the attributes and beyond.
  int shown = entry.nameLength < kMemberNameSize ? entry.nameLength : kMemberNameSize;
  entry.name.Assign(std::string_view(reinterpret_cast<const char*>(bytes + 1), static_cast<std::size_t>(shown)));
  entry.attributes = bytes[13];
  entry.size = little_endian::SignedLong(bytes + 14);
  entry.stamp.time = Word(bytes + 18);
  entry.stamp.date = Word(bytes + 20);
  return entry;
}

void EncodeMemberEntry(const MemberEntry& entry, std::uint8_t* bytes) {
  // Clears the name bytes that a shorter name leaves unused.
  std::memset(bytes, 0, kMemberEntrySize);
  bytes[0] = entry.nameLength;
  std::memcpy(bytes + 1, entry.name.Data(), static_cast<std::size_t>(entry.name.Length()));
  bytes[13] = entry.attributes;
  little_endian::PutLong(bytes + 14, static_cast<std::uint32_t>(entry.size));
  PutWord(bytes + 18, entry.stamp.time);
  PutWord(bytes + 20, entry.stamp.date);
}

void EncodeTrailer(std::uint16_t memberCount, std::uint8_t* bytes) {
  PutWord(bytes, memberCount);
  std::memcpy(bytes + 2, TrailerSignature, sizeof TrailerSignature);
}

bool IsPlainMemberName(const MemberEntry& entry) {
  // Tests the stored length, as a name cut to 12 bytes would look valid.
  if (entry.nameLength == 0 || entry.nameLength > kMemberNameSize) return false;
  std::string_view name = entry.name.View();
  if (name == "." || name == "..") return false;
  for (char c : name) {
    // ':' names a drive on DOS and Windows ("C:X" is a path there).
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

}  // namespace tav
