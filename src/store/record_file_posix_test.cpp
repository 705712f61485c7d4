/*
 * Exercises record files on a real scratch directory: a test creates a file, works on it through a
 * handle, closes it and then compares the raw bytes on disk. The order matters, because a raised
 * or lowered record count reaches the header only at close. The handle table is global, so the
 * fixture resets it before each test and closes what is left open afterwards. The last tests cover
 * the byte scrambler, whose key is shared state too and has to be set again before a pass can be
 * undone.
 */
#include "store/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "store/byte_scrambler.h"
#include "testing/in_directory.h"
#include "text/little_endian.h"

namespace tav {
namespace {

using tavtest::ReadBytes;
using tavtest::UnitScratch;

// The count is the four bytes from offset 13, so the file read must hold at least 17 bytes.
std::int32_t HeaderCount(const std::string& bytes) {
  return static_cast<std::int32_t>(little_endian::Long(bytes.data() + 13));
}

// One record filled with a single byte value. The temporary lives until the end of the calling
// statement, so its data() may be passed straight to WriteRecord.
std::vector<std::uint8_t> Record(std::uint8_t fill, int size = 24) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(size), fill);
}

struct RecordFileTest : ::testing::Test {
  UnitScratch dir;
  void SetUp() override { InitRecordFiles(); }
  void TearDown() override {
    // Slot 0 is left out because it never becomes a handle. Closing a slot that is not open does
    // nothing, so tests may end with handles open or already closed.
    for (int h = 1; h < kRecordFileSlots; ++h) CloseRecordFile(h);
  }
  Text Name(const char* n) { return Text(dir / n); }
};

TEST_F(RecordFileTest, NewFileIsTheHeaderAlone) {
  CreateRecordFile(Name("A.ECR"), 24);
  std::string bytes = ReadBytes(dir / "A.ECR");
  // Signature, record size 24, count 0, reserved 0, 0x1A, twelve zeros, 0x1A.
  const unsigned char expected[32] = {10, '(', 'R', 'S', 'C', ' ', '1', '.', '0', '0', ')', 24, 0, 0, 0, 0,
                                      0,  0,   0x1A, 0, 0, 0,   0,   0,   0,   0,   0,   0,  0, 0, 0, 0x1A};
  // Has to stop the test on a mismatch, since the memcmp below reads 32 bytes.
  ASSERT_EQ(bytes.size(), 32u);
  EXPECT_EQ(std::memcmp(bytes.data(), expected, 32), 0);
  int h = OpenRecordFile(Name("A.ECR"));
  ASSERT_GT(h, 0);
  EXPECT_EQ(RecordCount(h), 0);
  EXPECT_EQ(RecordFileTable[h].RecordSize, 24);
}

// Records 0 to 2 of 24 bytes begin at 31, 55 and 79, so the file ends at 31 + 3 * 24 = 103. Record
// 0 replaces the header's closing 0x1A, and the header rewrite at close must not bring it back.
TEST_F(RecordFileTest, RecordZeroOverlapsTheLastHeaderByte) {
  CreateRecordFile(Name("A.ECR"), 24);
  int h = OpenRecordFile(Name("A.ECR"));
  for (std::uint8_t n = 0; n <= 2; ++n) ASSERT_TRUE(WriteRecord(h, n, Record(static_cast<std::uint8_t>(0x40 + n)).data()));
  CloseRecordFile(h);
  std::string bytes = ReadBytes(dir / "A.ECR");
  ASSERT_EQ(bytes.size(), 103u);
  EXPECT_EQ(HeaderCount(bytes), 2);
  // Close reads the header and changes only the count in it, so the other bytes survive.
  EXPECT_EQ(bytes[18], 0x1A);
  EXPECT_EQ(bytes.substr(31, 24), std::string(24, 0x40));
  EXPECT_EQ(bytes.substr(55, 24), std::string(24, 0x41));
  EXPECT_EQ(bytes.substr(79, 24), std::string(24, 0x42));

  // Reading back through a new handle, and record 0 still there after a
  // header rewrite.
  h = OpenRecordFile(Name("A.ECR"));
  auto buffer = Record(0);
  ASSERT_TRUE(ReadRecord(h, 0, buffer.data()));
  EXPECT_EQ(buffer, Record(0x40));
  // Raises the count from 2 to 3, which forces a second header rewrite; byte 31 must still be
  // record 0's 0x40 afterwards.
  ASSERT_TRUE(WriteRecord(h, 3, Record(0x43).data()));
  CloseRecordFile(h);
  bytes = ReadBytes(dir / "A.ECR");
  EXPECT_EQ(bytes.size(), 127u);
  EXPECT_EQ(bytes[31], 0x40);
}

// Close cuts the file after record RecordCount, at 31 + (count + 1) * size. With seven records
// written and the count set to 3, 223 bytes shrink to 127. With nothing written the count still
// matches the header, so there is no cut and the length stays 32 rather than becoming 55.
TEST_F(RecordFileTest, CountsAndLengthsAfterClose) {
  struct Case {
    const char* what;
    std::vector<int> written;
    int setCount;  // -1: plain close
    int count;
    std::size_t size;
  };
  const Case cases[] = {
      {"only record 5", {5}, -1, 5, 31 + 6 * 24},
      {"1 to 7 then count 3", {1, 2, 3, 4, 5, 6, 7}, 3, 3, 31 + 4 * 24},
      {"nothing written", {}, -1, 0, 32},
  };
  for (const Case& c : cases) {
    CreateRecordFile(Name("B.ECR"), 24);
    int h = OpenRecordFile(Name("B.ECR"));
    for (int n : c.written) WriteRecord(h, n, Record(static_cast<std::uint8_t>(n)).data());
    if (c.setCount >= 0) SetRecordCountAndClose(h, c.setCount);
    else CloseRecordFile(h);
    std::string bytes = ReadBytes(dir / "B.ECR");
    EXPECT_EQ(HeaderCount(bytes), c.count) << c.what;
    EXPECT_EQ(bytes.size(), c.size) << c.what;
  }
}

// The cut depends on the count differing from the one in the header, not on the file's length.
TEST_F(RecordFileTest, UnchangedCountLeavesTheFileUncut) {
  CreateRecordFile(Name("C.ECR"), 24);
  int h = OpenRecordFile(Name("C.ECR"));
  for (int n = 1; n <= 3; ++n) WriteRecord(h, n, Record(1).data());
  CloseRecordFile(h);
  // The header now says 3; records 1 to 7 and a count of 3 change nothing
  // in the header, so the file keeps its length.
  h = OpenRecordFile(Name("C.ECR"));
  for (int n = 1; n <= 7; ++n) WriteRecord(h, n, Record(2).data());
  SetRecordCountAndClose(h, 3);
  std::string bytes = ReadBytes(dir / "C.ECR");
  EXPECT_EQ(HeaderCount(bytes), 3);
  // Records 0 to 7 are all still there: 31 + 8 * 24 = 223 bytes.
  EXPECT_EQ(bytes.size(), 31u + 8 * 24);
}

// Reads go through a window of the file: records on both sides of a
// window's end, records written after the window was filled, and records
// of a file that has grown since all read back as written.
TEST_F(RecordFileTest, RecordsReadBackAcrossWindowsAndAfterWrites) {
  constexpr int kSize = 100;
  // 65536 / 100 gives 655 whole records, so kCount is 1317 and the file spans more than two
  // windows.
  constexpr int kPerWindow = static_cast<int>(kRecordWindowSize / kSize);
  constexpr int kCount = 2 * kPerWindow + 7;
  // Neighbouring records get different fill bytes, and so do records 655 apart, so a read that is
  // off by one record or by one window's worth shows up.
  auto fill = [](int n) { return Record(static_cast<std::uint8_t>(n * 7 + 1), kSize); };
  CreateRecordFile(Name("BIG.ECX"), kSize);
  int h = OpenRecordFile(Name("BIG.ECX"));
  for (int n = 1; n <= kCount; ++n) ASSERT_TRUE(WriteRecord(h, n, fill(n).data()));
  CloseRecordFile(h);
  h = OpenRecordFile(Name("BIG.ECX"));
  ASSERT_EQ(RecordCount(h), kCount);
  std::vector<std::uint8_t> got(kSize);
  // The order jumps about to force refills: record 1317 lies beyond the window filled at open,
  // record 2 lies before the one that then starts at 1317, and 1316 lies beyond the next. Records
  // 655 and 656 are served from the window begun at record 2, which covers offsets 231 to 65767.
  for (int n : {1, kCount, 2, kPerWindow, kPerWindow + 1, kCount - 1}) {
    ASSERT_TRUE(ReadRecord(h, n, got.data()));
    EXPECT_EQ(got, fill(n)) << n;
  }
  ASSERT_TRUE(ReadRecord(h, 3, got.data()));  // the window now holds record 3
  ASSERT_TRUE(WriteRecord(h, 3, Record(0xEE, kSize).data()));
  // Appending must also raise the slot's FileSize: reads are limited to it, and with the old
  // length record 1318 would leave the buffer as it was.
  ASSERT_TRUE(WriteRecord(h, kCount + 1, Record(0xDD, kSize).data()));
  ASSERT_TRUE(ReadRecord(h, 3, got.data()));
  EXPECT_EQ(got, Record(0xEE, kSize));
  ASSERT_TRUE(ReadRecord(h, kCount + 1, got.data()));
  EXPECT_EQ(got, Record(0xDD, kSize));
  CloseRecordFile(h);
  EXPECT_EQ(ReadBytes(dir / "BIG.ECX").size(), static_cast<std::size_t>(31 + (kCount + 2) * kSize));
}

TEST_F(RecordFileTest, BadHandlesAndNumbers) {
  CreateRecordFile(Name("D.ECR"), 24);
  int h = OpenRecordFile(Name("D.ECR"));
  WriteRecord(h, 1, Record(7).data());
  auto buffer = Record(0x55);
  // Only record 1 was written, so 2 is one past the count. The refusal comes before any read,
  // which is why the buffer keeps its 0x55 bytes.
  EXPECT_FALSE(ReadRecord(h, 2, buffer.data()));
  EXPECT_FALSE(ReadRecord(h, -1, buffer.data()));
  EXPECT_EQ(buffer, Record(0x55));
  EXPECT_FALSE(WriteRecord(h, -1, buffer.data()));
  EXPECT_EQ(RecordCount(0), -1);
  EXPECT_EQ(RecordCount(9), -1);
  CloseRecordFile(h);
  EXPECT_EQ(RecordCount(h), -1);
  EXPECT_FALSE(ReadRecord(h, 0, buffer.data()));
  CloseRecordFile(h);  // a second close is ignored
}

TEST_F(RecordFileTest, OpenFailures) {
  EXPECT_EQ(OpenRecordFile(Name("MISSING.ECR")), -1);
  // A full 32 bytes with the right length byte, so only the last digit of the signature can cause
  // the refusal.
  tavtest::WriteBytes(dir / "WRONG.ECR", std::string("\x0A(RSC 1.01)") + std::string(21, '\0'));
  EXPECT_EQ(OpenRecordFile(Name("WRONG.ECR")), -1);
  EXPECT_EQ(RecordCount(1), -1);  // the slot stayed free

  CreateRecordFile(Name("E.ECR"), 24);
  // Opening takes the lowest free slot, so the handles come out as 1 to 8 in order, even for the
  // same file. The ninth finds none free.
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(OpenRecordFile(Name("E.ECR")), i);
  EXPECT_EQ(OpenRecordFile(Name("E.ECR")), -1);
}

TEST_F(RecordFileTest, NameWithoutDotGetsRscAndCaseDoesNotMatter) {
  CreateRecordFile(Name("LIST"), 256);
  EXPECT_EQ(ReadBytes(dir / "LIST.RSC").size(), 32u);
  // The name already has a dot, so nothing is appended; matching LIST.RSC despite the case is left
  // to OpenHostFile.
  EXPECT_GT(OpenRecordFile(Name("list.rsc")), 0);
}

// A file the user may only read still opens for reading. Root may write
// to any file, so as root the check runs in a child that has given root up.
TEST_F(RecordFileTest, ReadOnlyFileOpensForReading) {
  CreateRecordFile(Name("R.ECR"), 24);
  int h = OpenRecordFile(Name("R.ECR"));
  WriteRecord(h, 1, Record(9).data());
  CloseRecordFile(h);
  chmod((dir / "R.ECR").c_str(), 0444);
  // Returns its result instead of using EXPECT, because a failure recorded in the forked child
  // would not reach the parent's test run.
  auto readsBack = [&] {
    int handle = OpenRecordFile(Name("R.ECR"));
    if (handle <= 0) return false;
    auto buffer = Record(0);
    bool same = ReadRecord(handle, 1, buffer.data()) && buffer == Record(9);
    // The write fails: the file keeps its size.
    WriteRecord(handle, 2, Record(7).data());
    // The failed write still raised the slot's count to 2, so close also tries to rewrite the
    // header and set the length; on a read-only handle neither may change the file.
    CloseRecordFile(handle);
    return same;
  };
  if (geteuid() != 0) {
    EXPECT_TRUE(readsBack());
  } else {
    const uid_t nobody = 65534;
    // The child runs as another user and needs search permission on the directory to reach the
    // file.
    ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group goes first: once the user id is no longer root, setgid would be refused.
      bool dropped = setgid(nobody) == 0 && setuid(nobody) == 0 && geteuid() == nobody;
      // _exit skips the exit handlers and buffered output inherited from the parent, which would
      // otherwise run or appear twice. Status 2 keeps a failed drop of root apart from a failed
      // read, 1.
      _exit(!dropped ? 2 : readsBack() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status to look at.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << (WEXITSTATUS(status) == 2 ? "could not give root up" : "");
  }
  EXPECT_EQ(ReadBytes(dir / "R.ECR").size(), 31u + 2 * 24);  // unchanged
}

// The key runs on from one call to the next, so both ranges must be undone from the same starting
// key, in the same order and with the same lengths.
TEST(ByteScramblerTest, RangesComeBackInTheSameOrder) {
  std::uint8_t a[5] = {'h', 'e', 'l', 'l', 'o'};
  std::uint8_t b[3] = {0, 0xFF, 7};
  std::uint8_t a0[5], b0[3];
  std::memcpy(a0, a, 5);
  std::memcpy(b0, b, 3);
  SetKey(kStoreKey, kStoreStep);
  Scramble(a, 5);
  Scramble(b, 3);
  EXPECT_NE(std::memcmp(a, a0, 5), 0);
  SetKey(kStoreKey, kStoreStep);
  Unscramble(a, 5);
  Unscramble(b, 3);
  EXPECT_EQ(std::memcmp(a, a0, 5), 0);
  EXPECT_EQ(std::memcmp(b, b0, 3), 0);
}

TEST(ByteScramblerTest, EqualBytesDoNotShowAsARun) {
  static_assert(kStoreStep != 0);
  std::uint8_t run[256];
  std::memset(run, 'A', sizeof run);
  SetKey(kStoreKey, kStoreStep);
  Scramble(run, sizeof run);
  // Each byte has the key subtracted and the key falls by the step each time, so equal inputs come
  // out one step apart.
  for (int i = 1; i < 256; ++i) EXPECT_NE(run[i], run[i - 1]) << i;

  // With the step 0 the key never moves and the run stays a run.
  std::memset(run, 'A', sizeof run);
  SetKey(kStoreKey, 0);
  Scramble(run, 8);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(run[i], run[0]);
}

TEST(ByteScramblerTest, KeyStepsBeforeEachByte) {
  // K := K - S, then b := b - K: key 10, step 3 gives K 7 then 4.
  std::uint8_t b[2] = {100, 100};
  SetKey(10, 3);
  Scramble(b, 2);
  // 100 - 7 = 93; if the key moved only after the byte, this would be 100 - 10 = 90.
  EXPECT_EQ(b[0], 93);
  EXPECT_EQ(b[1], 96);
  // The key stays at the last value used, which is where a following call would go on.
  EXPECT_EQ(ByteScrambler.Key, 4);
  ResetKey();
  EXPECT_EQ(ByteScrambler.Key, kDefaultKey);
  EXPECT_EQ(ByteScrambler.Step, kDefaultStep);
}

}  // namespace
}  // namespace tav
