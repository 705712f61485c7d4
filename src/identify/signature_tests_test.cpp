// Signature tests on small synthesized files. The searching tests are also
// checked against a plain reading of the candidate rule (every candidate
// compared in turn) on random files large enough to span several search
// blocks and to lie outside the cached head and tail.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>

#include "identify/match_values.h"
#include "identify/probed_file.h"
#include "identify/signature_tests.h"
#include "testing/scratch_directory.h"

namespace tav {
namespace {

struct TestFile {
  std::string path;
  explicit TestFile(const std::string& bytes) {
    char name[] = "/tmp/tav_sigtest_XXXXXX";
    int fd = mkstemp(name);
    path = name;
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
  }
  ~TestFile() { unlink(path.c_str()); }
};

IdentifierTest At(std::int32_t position, std::int16_t scanLimit = 0, int base = 0) {
  IdentifierTest t;
  t.Position = position;
  t.ScanLimit = scanLimit;
  t.PositionBase = static_cast<std::uint8_t>(base);
  return t;
}

// Runs the tests in order on the file as one identifier would.
bool Identifier(const std::string& bytes, std::initializer_list<std::pair<IdentifierTest, std::string>> tests) {
  TestFile file(bytes);
  static ProbedFile probe;
  EXPECT_TRUE(OpenProbedFile(probe, Text(file.path), static_cast<std::int64_t>(bytes.size())));
  MatchText.Clear();
  bool all = true;
  int k = 0;
  for (const auto& [test, pattern] : tests)
    if (!EvaluateTest(probe, test, Text(pattern).View(), ++k)) {
      all = false;
      break;
    }
  CloseProbedFile(probe);
  return all;
}

std::string Filler(std::size_t n, char c = '.') { return std::string(n, c); }

TEST(SignatureTests, FixedTestWithWildcard) {
  std::string zip = std::string("PK\x03\x04\x14", 5) + Filler(40);
  EXPECT_TRUE(Identifier(zip, {{At(0), "PK\x03\x04?"}}));
  EXPECT_EQ(MatchText, std::string("PK\x03\x04\x14", 5));  // the file's byte in the wildcard place
  EXPECT_EQ(MatchPosition, 0);
  EXPECT_FALSE(Identifier(std::string("PK\x05\x06", 4) + Filler(40), {{At(0), "PK\x03\x04?"}}));
}

TEST(SignatureTests, PatternAsLongAsTheFileNeverMatches) {
  EXPECT_FALSE(Identifier("ABCD", {{At(0), "ABCD"}}));
  EXPECT_FALSE(Identifier("ABC", {{At(63), "ABCD"}}));
  EXPECT_TRUE(Identifier("ABCDE", {{At(0), "ABCD"}}));
}

TEST(SignatureTests, NegativePositions) {
  std::string bytes = Filler(100);
  bytes[100 - 22] = 'X';
  bytes[100 - 23] = 'Y';
  EXPECT_TRUE(Identifier(bytes, {{At(-22), "X"}}));
  EXPECT_EQ(MatchPosition, 78);
  // The one backward candidate lies a byte before the fixed test's offset.
  EXPECT_FALSE(Identifier(bytes, {{At(-22, 1), "X"}}));
  EXPECT_TRUE(Identifier(bytes, {{At(-22, 1), "Y"}}));
  EXPECT_EQ(MatchPosition, 77);
  EXPECT_FALSE(Identifier(bytes, {{At(-200), "."}}));  // before the start
}

TEST(SignatureTests, WholeFileSearches) {
  std::string bytes = Filler(50) + "AB" + Filler(50) + "AB";
  EXPECT_TRUE(Identifier(bytes, {{At(63), "AB"}}));
  EXPECT_EQ(MatchPosition, 50);
  EXPECT_TRUE(Identifier(bytes, {{At(-63), "AB"}}));
  EXPECT_EQ(MatchPosition, 102);  // the last possible offset, Size - L
  EXPECT_FALSE(Identifier(bytes, {{At(63), "BA"}}));
}

TEST(SignatureTests, ScanLimitCountsCandidates) {
  EXPECT_FALSE(Identifier(Filler(100) + "Z" + Filler(10), {{At(0, 100), "Z"}}));
  EXPECT_TRUE(Identifier(Filler(99) + "Z" + Filler(10), {{At(0, 100), "Z"}}));
  EXPECT_EQ(MatchPosition, 99);
  EXPECT_TRUE(Identifier(Filler(10) + "Z" + Filler(10), {{At(5, 6), "Z"}}));
  EXPECT_FALSE(Identifier(Filler(10) + "Z" + Filler(10), {{At(5, 5), "Z"}}));
}

TEST(SignatureTests, RelativeToThePreviousMatch) {
  std::string bytes = Filler(30) + "HDR" + "xxxx" + "V1" + Filler(20);
  EXPECT_TRUE(Identifier(bytes, {{At(63), "HDR"}, {At(7, 0, 1), "V1"}}));
  EXPECT_EQ(MatchPosition, 37);
  EXPECT_EQ(MatchText, "HDRV1");
  EXPECT_FALSE(Identifier(bytes, {{At(63), "HDR"}, {At(4, 0, 1), "V1"}}));
  // The first test of an identifier has 0 as its previous position.
  EXPECT_TRUE(Identifier(bytes, {{At(30, 0, 1), "HDR"}}));
}

// A DOS program of 2 pages with 100 bytes in the last one (image end 612),
// header 2 paragraphs, IP 0x10, CS 1; data "APPX" appended behind the image.
std::string Executable() {
  std::string exe(612, '\0');
  exe[0] = 'M';
  exe[1] = 'Z';
  exe[2] = 100;
  exe[4] = 2;
  exe[8] = 2;
  exe[0x14] = 0x10;
  exe[0x16] = 1;
  exe[0x3C] = 0x40;
  exe[32 + 16 + 0x10] = 'E';  // at the entry point
  exe[0x10] = 'I';            // at the offset equal to IP
  return exe + "APPX" + Filler(20);
}

TEST(SignatureTests, ExecutableBases) {
  EXPECT_TRUE(Identifier(Executable(), {{At(0, 0, 11), "APPX"}}));
  EXPECT_EQ(MatchPosition, 612);
  EXPECT_TRUE(Identifier(Executable(), {{At(0, 0, 14), "E"}}));
  EXPECT_TRUE(Identifier(Executable(), {{At(-0x40, 0, 15), "MZ"}}));
  EXPECT_TRUE(Identifier(Executable(), {{At(0, 0, 13), "I"}}));
  EXPECT_FALSE(Identifier(Filler(700), {{At(0, 0, 11), "."}}));        // a text file
  EXPECT_FALSE(Identifier(Filler(700), {{At(0, 0, 10), "."}}));        // needs an executable, no base
  EXPECT_TRUE(Identifier(Filler(700), {{At(0, 0, 5), "."}}));          // 2..9: absolute
  EXPECT_TRUE(Identifier(Filler(700), {{At(0, 0, 0xF0), "."}}));       // negative codes: absolute
  // The search markers take no base and need no executable.
  EXPECT_TRUE(Identifier(Filler(700) + "Q", {{At(63, 0, 11), "Q"}}));
}

TEST(SignatureTests, PatternAcrossBlocksAndBeyondTheCaches) {
  // Large enough that the middle lies outside the head and tail caches.
  for (std::int64_t at : {SearchWindow - 2, 2 * SearchWindow - 3, 3 * SearchWindow + 5}) {
    std::string bytes = Filler(4 * SearchWindow);
    bytes.replace(static_cast<std::size_t>(at), 5, "NEEDL");
    EXPECT_TRUE(Identifier(bytes, {{At(63), "NEEDL"}})) << at;
    EXPECT_EQ(MatchPosition, at);
    EXPECT_TRUE(Identifier(bytes, {{At(-63), "N?EDL"}})) << at;
    EXPECT_EQ(MatchPosition, at);
    EXPECT_EQ(MatchText, "NEEDL");
    EXPECT_TRUE(Identifier(bytes, {{At(static_cast<std::int32_t>(at)), "NEEDL"}}));
  }
}

// The candidate rule read plainly: each candidate in turn.
std::int64_t Reference(const std::string& f, std::int32_t position, std::int16_t limit, const std::string& pat) {
  const std::int64_t size = static_cast<std::int64_t>(f.size());
  const std::int64_t l = static_cast<std::int64_t>(pat.size());
  if (l >= size) return -1;
  bool marker = position == 63 || position == -63;
  std::int64_t anchor = (limit > 0 && !marker) ? position : 0;
  auto matches = [&](std::int64_t c) {
    if (c < 0 || c + l > size) return false;
    for (std::int64_t i = 0; i < l; ++i)
      if (pat[i] != '?' && pat[i] != f[c + i]) return false;
    return true;
  };
  std::int64_t tried = 0;
  if (position >= 0) {
    for (std::int64_t c = anchor; c <= size - l && (limit <= 0 || tried < limit); ++c, ++tried)
      if (matches(c)) return c;
  } else {
    for (std::int64_t c = size + anchor - 1; c >= 0 && (limit <= 0 || tried < limit); --c, ++tried)
      if (matches(c)) return c;
  }
  return -1;
}

TEST(SignatureTests, SearchesAgreeWithTheCandidateRule) {
  std::mt19937 random(1234);
  for (int round = 0; round < 200; ++round) {
    std::size_t size = 1 + random() % (3 * SearchWindow);
    std::string bytes(size, 'a');
    for (char& c : bytes) c = static_cast<char>('a' + random() % 3);  // small alphabet: many near misses
    std::string pattern;
    std::size_t length = 1 + random() % 12;
    for (std::size_t i = 0; i < length; ++i) pattern += random() % 5 == 0 ? '?' : static_cast<char>('a' + random() % 3);
    std::int32_t position;
    std::int16_t limit;
    switch (random() % 4) {
      case 0: position = 63; limit = 0; break;
      case 1: position = -63; limit = static_cast<std::int16_t>(random() % 3 == 0 ? 0 : random() % 20000); break;
      case 2: position = static_cast<std::int32_t>(random() % (size + 10)); limit = static_cast<std::int16_t>(1 + random() % 30000); break;
      default: position = -static_cast<std::int32_t>(1 + random() % (size + 10)); limit = static_cast<std::int16_t>(1 + random() % 30000); break;
    }
    if (position == 63 || position == -63) position = position > 0 ? 63 : -63;
    std::int64_t expected = Reference(bytes, position, limit, pattern);
    bool found = Identifier(bytes, {{At(position, limit), pattern}});
    EXPECT_EQ(found, expected >= 0) << "round " << round << " size " << size << " position " << position << " limit " << limit;
    if (found && expected >= 0) {
      EXPECT_EQ(MatchPosition, expected) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

TEST(SignatureTests, MatchTextIsCutAt255) {
  std::string part(200, 'a');
  std::string bytes = part + part + "..";
  EXPECT_TRUE(Identifier(bytes, {{At(0), part}, {At(200), part}}));
  EXPECT_EQ(MatchText.Length(), 255);
}

// Reads that reach past the end of a file the head holds whole give what
// the file has there, as a read of the file itself would.
TEST(ProbedBytes, ReadsPastTheEndOfASmallFile) {
  TestFile small("0123456789");
  ProbedFile file;
  ASSERT_TRUE(OpenProbedFile(file, Text(small.path), 10));
  struct Case {
    std::int64_t offset;
    long count;
    std::string got;
  } cases[] = {{0, 4, "0123"}, {7, 8, "789"}, {10, 4, ""}, {257, 8, ""}, {9, 1, "9"}};
  for (const Case& c : cases) {
    unsigned char out[16] = {};
    long n = ReadProbedBytes(file, c.offset, c.count, out);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<std::size_t>(n)), c.got) << c.offset;
  }
  CloseProbedFile(file);
}

// The search found a file; a directory put under its name since gives no
// bytes to any test.
TEST(ProbedBytes, ADirectoryInThePlaceOfTheFileReadsAsNothing) {
  tavtest::ScratchDirectory directory;
  ProbedFile file;
  unsigned char out[8] = {};
  if (OpenProbedFile(file, Text(directory.path), 100)) {
    EXPECT_EQ(ReadProbedBytes(file, 0, 4, out), 0);
    EXPECT_EQ(ReadProbedBytes(file, 96, 4, out), 0);
    CloseProbedFile(file);
  }
}

}  // namespace
}  // namespace tav
