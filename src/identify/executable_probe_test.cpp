/*
 * Tests the header probe on small files built byte by byte. HeaderWords holds the fields,
 * HeaderBytes lays them out as a 64-byte header, and the fixture's Write puts the bytes into a
 * scratch file whose path goes to the functions under test. The cases cover the arithmetic, files
 * that are too short or missing, and a file that is already open through another handle.
 */
#include "identify/executable_probe.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "testing/scratch_directory.h"
#include "text/little_endian.h"

namespace tav {
namespace {

// A 64-byte header with the given words; the rest is 0.
struct HeaderWords {
  const char* signature = "MZ";
  std::uint16_t lastPageBytes = 0;
  std::uint16_t pages = 0;
  std::uint16_t paragraphs = 0;
  std::uint16_t ip = 0;
  std::uint16_t cs = 0;
  std::uint32_t newHeader = 0;
};

std::string HeaderBytes(const HeaderWords& w) {
  std::string b(64, '\0');
  auto word = [&b](int at, std::uint32_t v) { tav::little_endian::PutWord(b.data() + at, static_cast<std::uint16_t>(v)); };
  b[0] = w.signature[0];
  b[1] = w.signature[1];
  word(2, w.lastPageBytes);
  word(4, w.pages);
  word(8, w.paragraphs);
  word(0x14, w.ip);
  word(0x16, w.cs);
  // The 32-bit offset is stored as two words, low half first: 0x12345678 puts 0x5678 at 0x3C and
  // 0x1234 at 0x3E.
  word(0x3C, w.newHeader & 0xFFFF);
  word(0x3E, w.newHeader >> 16);
  return b;
}

class ExecutableProbe : public ::testing::Test {
 protected:
  Text Write(const std::string& bytes) {
    // The counter gives each file its own name, so files written within one test do not replace
    // each other.
    std::string path = scratch / ("f" + std::to_string(++count) + ".exe");
    tavtest::WriteBytes(path, bytes);
    return Text(path);
  }
  tavtest::UnitScratch scratch;
  int count = 0;
};

TEST_F(ExecutableProbe, ValuesFromSynthesizedHeaders) {
  // Image ends of 0 and 1 stand on either side of the limit for an executable. The row with 600
  // pages gives 599 * 512 + 100 = 306788, more than 16 bits hold.
  struct Case {
    HeaderWords words;
    std::int32_t imageEnd, headerSize, entry;
    bool executable;
  } cases[] = {
      {{"MZ", 448, 1, 0, 0, 0, 0}, 448, 0, 0, true},
      {{"MZ", 0x100, 3, 0, 0, 0, 0}, 1280, 0, 0, true},
      {{"MZ", 0, 4, 0, 0, 0, 0}, 1536, 0, 0, true},      // 0 is not a full last page
      {{"MZ", 100, 0, 0, 0, 0, 0}, -412, 0, 0, false},  // no pages: not executable
      {{"ZM", 10, 2, 0, 0, 0, 0}, 522, 0, 0, true},
      {{"PK", 10, 2, 0, 0, 0, 0}, 522, 0, 0, false},    // values come without the signature
      {{"MZ", 0, 1, 2, 0, 0, 0}, 0, 32, 32, false},
      {{"MZ", 1, 1, 0x1000, 0, 0, 0}, 1, 65536, 65536, true},
      {{"MZ", 1, 1, 2, 0x0100, 0xFFF0, 0}, 1, 32, 32, true},  // wraps at 1 MiB
      {{"MZ", 100, 600, 0, 0, 0, 0}, 306788, 0, 0, true},
      {{"MZ", 1, 1, 2, 0x10, 0x20, 0}, 1, 32, 32 + 0x200 + 0x10, true},
  };
  for (const Case& c : cases) {
    // The values come from the header alone: the text behind it changes nothing, and an image end
    // may lie far past the end of this short file.
    Text path = Write(HeaderBytes(c.words) + "rest of the file");
    SCOPED_TRACE(path.View());
    EXPECT_EQ(ImageEnd(path), c.imageEnd);
    EXPECT_EQ(HeaderSize(path), c.headerSize);
    EXPECT_EQ(EntryOffset(path), c.entry);
    EXPECT_EQ(InitialIp(path), c.words.ip);
    EXPECT_EQ(IsExecutable(path), c.executable);
  }
}

TEST_F(ExecutableProbe, NewHeaderOffset) {
  HeaderWords w;
  w.newHeader = 0x80;
  EXPECT_EQ(NewHeaderOffset(Write(HeaderBytes(w))), 128);
  // Four different bytes, so that a wrong byte or word order would show.
  w.newHeader = 0x12345678;
  EXPECT_EQ(NewHeaderOffset(Write(HeaderBytes(w))), 0x12345678);
}

TEST_F(ExecutableProbe, ShortOrMissingFilesGiveMinusOne) {
  // The fields are filled so that values worked out from a partly read header, such as an image
  // end of 448, could not pass for -1.
  HeaderWords w{"MZ", 448, 1, 2, 1, 1, 0x80};
  // One byte short of a header, an empty file, and a path that was not written.
  for (Text path : {Write(HeaderBytes(w).substr(0, 63)), Write(""), Text(scratch / "missing.exe")}) {
    EXPECT_FALSE(IsExecutable(path));
    EXPECT_EQ(ImageEnd(path), -1);
    EXPECT_EQ(HeaderSize(path), -1);
    EXPECT_EQ(InitialIp(path), -1);
    EXPECT_EQ(EntryOffset(path), -1);
    EXPECT_EQ(NewHeaderOffset(path), -1);
  }
  // Exactly 64 bytes are enough.
  EXPECT_EQ(ImageEnd(Write(HeaderBytes(w))), 448);
}

TEST_F(ExecutableProbe, ReadsWhileOpenElsewhereAndFindsAnyCase) {
  HeaderWords w{"MZ", 448, 1, 2, 0, 0, 0};
  Text path = Write(HeaderBytes(w));
  HostFile open = OpenHostFile(path.View(), FileAccess::ReadWrite);
  ASSERT_NE(open, kNoHostFile);
  // Moves this handle off the start, so that a probe that disturbed its position would be noticed
  // below.
  SeekHostFile(open, 10, SeekFrom::Start);
  std::string upper(path.View());
  // The file was written with ".exe"; asking for ".EXE" checks that the name is found without
  // regard to case.
  upper.replace(upper.size() - 3, 3, "EXE");
  EXPECT_TRUE(IsExecutable(Text(upper)));
  EXPECT_EQ(SeekHostFile(open, 0, SeekFrom::Current), 10);  // the other handle is untouched
  CloseHostFile(open);
}

}  // namespace
}  // namespace tav
