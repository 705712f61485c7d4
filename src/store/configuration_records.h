// The record layouts of TAV.ECR and TAV.ECX: one place that defines every
// field, used by the compiler that writes them and the loader that reads them.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "text/little_endian.h"

namespace tav {

// Turns file type and identifier structs into fixed-size byte records and back, giving each field
// its own little-endian offset so that neither struct padding nor the host's byte order reaches
// the file. An identifier record nests its tests, so its two functions call the test pair once per
// slot. The caller supplies a buffer of the full record size, and field values are not checked.
// Encoder and decoder repeat the same offsets, so a layout change belongs in both and in the size
// constant.
inline constexpr int kFormatVersion = 170;
inline constexpr int kFileTypeRecordSize = 24;
// One count byte, seven tests of 9 bytes and two words: 1 + 63 + 4 = 68. The words sit at the
// literal offsets 64 and 66 below, which do not follow a change of test size or limit.
inline constexpr int kIdentifierRecordSize = 68;
inline constexpr int kIdentifierTestSize = 9;
inline constexpr int kMaxTestsPerIdentifier = 7;
inline constexpr int kMaxFileTypes = 512;
inline constexpr int kMaxIdentifiers = 1024;
// Seven template words fill bytes 2 to 15 of a file type record; an eighth would land on
// ProgramNumber at 16.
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

// Each pair below writes and reads the same bytes, field by field.
inline void EncodeFileTypeRecord(const FileTypeRecord& r, std::uint8_t* bytes) {
  using namespace little_endian;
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
  using namespace little_endian;
  FileTypeRecord r;
  r.TypeFlags = bytes[0];
  r.IdentifierTotal = bytes[1];
  // The signed read matters for kNoString: -1 is stored as FF FF and must come back as -1, not
  // 65535.
  for (int a = 0; a < kActionCount; ++a) r.TemplateNumbers[a] = SignedWord(bytes + 2 + 2 * a);
  r.ProgramNumber = SignedWord(bytes + 16);
  r.AltProgramNumber = SignedWord(bytes + 18);
  r.NameNumber = SignedWord(bytes + 20);
  r.ExtensionNumber = SignedWord(bytes + 22);
  return r;
}

// Fills all 9 bytes (4 + 2 + 1 + 2), so the buffer need not be cleared first. Alignment makes the
// struct larger than that in memory, so copying it whole would not give this layout.
inline void EncodeIdentifierTest(const IdentifierTest& t, std::uint8_t* bytes) {
  using namespace little_endian;
  PutLong(bytes, t.Position);
  PutWord(bytes + 4, t.ScanLimit);
  bytes[6] = t.PositionBase;
  PutWord(bytes + 7, t.PatternNumber);
}

inline IdentifierTest DecodeIdentifierTest(const std::uint8_t* bytes) {
  using namespace little_endian;
  IdentifierTest t;
  t.Position = SignedLong(bytes);
  t.ScanLimit = SignedWord(bytes + 4);
  t.PositionBase = bytes[6];
  t.PatternNumber = SignedWord(bytes + 7);
  return t;
}

// Tests beyond TestCount are written as zeros.
inline void EncodeIdentifierRecord(const IdentifierRecord& r, std::uint8_t* bytes) {
  using namespace little_endian;
  std::memset(bytes, 0, kIdentifierRecordSize);
  bytes[0] = r.TestCount;
  // TestCount is a byte and can hold up to 255; the second bound keeps the loop inside Tests and
  // off the words at 64 and 66.
  for (int t = 0; t < r.TestCount && t < kMaxTestsPerIdentifier; ++t)
    EncodeIdentifierTest(r.Tests[t], bytes + 1 + kIdentifierTestSize * t);
  PutWord(bytes + 64, r.FileTypeNumber);
  PutWord(bytes + 66, r.DescriptionNumber);
}

inline IdentifierRecord DecodeIdentifierRecord(const std::uint8_t* bytes) {
  using namespace little_endian;
  IdentifierRecord r;
  r.TestCount = bytes[0];
  // Reads all seven slots whatever TestCount says; slots that EncodeIdentifierRecord left as zeros
  // decode to zero fields.
  for (int t = 0; t < kMaxTestsPerIdentifier; ++t)
    r.Tests[t] = DecodeIdentifierTest(bytes + 1 + kIdentifierTestSize * t);
  r.FileTypeNumber = SignedWord(bytes + 64);
  r.DescriptionNumber = SignedWord(bytes + 66);
  return r;
}

}  // namespace tav
