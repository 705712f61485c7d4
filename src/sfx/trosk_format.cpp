#include "sfx/trosk_format.h"

#include <cstring>

namespace tav {
namespace {

std::uint16_t Word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

void PutWord(std::uint16_t value, std::uint8_t* p) {
  p[0] = static_cast<std::uint8_t>(value & 0xFF);
  p[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

MemberEntry DecodeMemberEntry(const std::uint8_t* bytes) {
  MemberEntry entry;
  entry.nameLength = bytes[0];
  int shown = entry.nameLength < kMemberNameSize ? entry.nameLength : kMemberNameSize;
  entry.name.Assign(std::string_view(reinterpret_cast<const char*>(bytes + 1), static_cast<std::size_t>(shown)));
  entry.attributes = bytes[13];
  std::uint32_t size = static_cast<std::uint32_t>(bytes[14]) | (static_cast<std::uint32_t>(bytes[15]) << 8) |
                       (static_cast<std::uint32_t>(bytes[16]) << 16) | (static_cast<std::uint32_t>(bytes[17]) << 24);
  entry.size = static_cast<std::int32_t>(size);
  entry.stamp.time = Word(bytes + 18);
  entry.stamp.date = Word(bytes + 20);
  return entry;
}

void EncodeMemberEntry(const MemberEntry& entry, std::uint8_t* bytes) {
  std::memset(bytes, 0, kMemberEntrySize);
  bytes[0] = entry.nameLength;
  std::memcpy(bytes + 1, entry.name.Data(), static_cast<std::size_t>(entry.name.Length()));
  bytes[13] = entry.attributes;
  std::uint32_t size = static_cast<std::uint32_t>(entry.size);
  for (int i = 0; i < 4; ++i) bytes[14 + i] = static_cast<std::uint8_t>(size >> (8 * i));
  PutWord(entry.stamp.time, bytes + 18);
  PutWord(entry.stamp.date, bytes + 20);
}

void EncodeTrailer(std::uint16_t memberCount, std::uint8_t* bytes) {
  PutWord(memberCount, bytes);
  std::memcpy(bytes + 2, TrailerSignature, sizeof TrailerSignature);
}

bool IsPlainMemberName(const MemberEntry& entry) {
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
