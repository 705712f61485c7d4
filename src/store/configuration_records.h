// The record layouts of TAV.ECR and TAV.ECX: one place that defines every
// field, used by the compiler that writes them and the loader that reads them.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace tav {

inline constexpr int kFormatVersion = 170;
inline constexpr int kFileTypeRecordSize = 24;
inline constexpr int kIdentifierRecordSize = 68;
inline constexpr int kIdentifierTestSize = 9;
inline constexpr int kMaxTestsPerIdentifier = 7;
inline constexpr int kMaxFileTypes = 512;
inline constexpr int kMaxIdentifiers = 1024;
inline constexpr int kActionCount = 7;
inline constexpr std::int16_t kNoString = -1;

struct IdentifierTest {
  std::int32_t Position = 0;
  std::int16_t ScanLimit = 0;
  std::uint8_t PositionBase = 0;
  std::int16_t PatternNumber = 0;
};

struct FileTypeRecord {
  std::uint8_t TypeFlags = 0;
  std::uint8_t IdentifierTotal = 0;
  std::int16_t TemplateNumbers[kActionCount] = {};
  std::int16_t ProgramNumber = 0;
  std::int16_t AltProgramNumber = 0;
  std::int16_t NameNumber = 0;
  std::int16_t ExtensionNumber = 0;
};

struct IdentifierRecord {
  std::uint8_t TestCount = 0;
  IdentifierTest Tests[kMaxTestsPerIdentifier];
  std::int16_t FileTypeNumber = 0;
  std::int16_t DescriptionNumber = 0;
};

namespace record_bytes {

inline void PutWord(std::uint8_t* p, std::int16_t v) {
  auto u = static_cast<std::uint16_t>(v);
  p[0] = static_cast<std::uint8_t>(u & 0xFF);
  p[1] = static_cast<std::uint8_t>(u >> 8);
}
inline std::int16_t GetWord(const std::uint8_t* p) {
  return static_cast<std::int16_t>(p[0] | (p[1] << 8));
}
inline void PutLong(std::uint8_t* p, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF);
}
inline std::int32_t GetLong(const std::uint8_t* p) {
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | p[i];
  return static_cast<std::int32_t>(u);
}

}  // namespace record_bytes

// Each pair below writes and reads the same bytes, field by field.
inline void EncodeFileTypeRecord(const FileTypeRecord& r, std::uint8_t* bytes) {
  using namespace record_bytes;
  std::memset(bytes, 0, kFileTypeRecordSize);
  bytes[0] = r.TypeFlags;
  bytes[1] = r.IdentifierTotal;
  for (int a = 0; a < kActionCount; ++a) PutWord(bytes + 2 + 2 * a, r.TemplateNumbers[a]);
  PutWord(bytes + 16, r.ProgramNumber);
  PutWord(bytes + 18, r.AltProgramNumber);
  PutWord(bytes + 20, r.NameNumber);
  PutWord(bytes + 22, r.ExtensionNumber);
}

inline FileTypeRecord DecodeFileTypeRecord(const std::uint8_t* bytes) {
  using namespace record_bytes;
  FileTypeRecord r;
  r.TypeFlags = bytes[0];
  r.IdentifierTotal = bytes[1];
  for (int a = 0; a < kActionCount; ++a) r.TemplateNumbers[a] = GetWord(bytes + 2 + 2 * a);
  r.ProgramNumber = GetWord(bytes + 16);
  r.AltProgramNumber = GetWord(bytes + 18);
  r.NameNumber = GetWord(bytes + 20);
  r.ExtensionNumber = GetWord(bytes + 22);
  return r;
}

inline void EncodeIdentifierTest(const IdentifierTest& t, std::uint8_t* bytes) {
  using namespace record_bytes;
  PutLong(bytes, t.Position);
  PutWord(bytes + 4, t.ScanLimit);
  bytes[6] = t.PositionBase;
  PutWord(bytes + 7, t.PatternNumber);
}

inline IdentifierTest DecodeIdentifierTest(const std::uint8_t* bytes) {
  using namespace record_bytes;
  IdentifierTest t;
  t.Position = GetLong(bytes);
  t.ScanLimit = GetWord(bytes + 4);
  t.PositionBase = bytes[6];
  t.PatternNumber = GetWord(bytes + 7);
  return t;
}

// Tests beyond TestCount are written as zeros.
inline void EncodeIdentifierRecord(const IdentifierRecord& r, std::uint8_t* bytes) {
  using namespace record_bytes;
  std::memset(bytes, 0, kIdentifierRecordSize);
  bytes[0] = r.TestCount;
  for (int t = 0; t < r.TestCount && t < kMaxTestsPerIdentifier; ++t)
    EncodeIdentifierTest(r.Tests[t], bytes + 1 + kIdentifierTestSize * t);
  PutWord(bytes + 64, r.FileTypeNumber);
  PutWord(bytes + 66, r.DescriptionNumber);
}

inline IdentifierRecord DecodeIdentifierRecord(const std::uint8_t* bytes) {
  using namespace record_bytes;
  IdentifierRecord r;
  r.TestCount = bytes[0];
  for (int t = 0; t < kMaxTestsPerIdentifier; ++t)
    r.Tests[t] = DecodeIdentifierTest(bytes + 1 + kIdentifierTestSize * t);
  r.FileTypeNumber = GetWord(bytes + 64);
  r.DescriptionNumber = GetWord(bytes + 66);
  return r;
}

}  // namespace tav
