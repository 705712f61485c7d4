// The trailer and directory checks on real files.
#include "sfx/trosk_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

namespace tav {
namespace {

// Attributes and stamp keep their zero defaults, as the directory checks do not look at them.
std::string Entry(const std::string& name, std::int32_t size) {
  MemberEntry entry;
  entry.nameLength = static_cast<std::uint8_t>(name.size());
  entry.name = name;
  entry.size = size;
  std::uint8_t bytes[kMemberEntrySize];
  EncodeMemberEntry(entry, bytes);
  return std::string(bytes, bytes + kMemberEntrySize);
}

std::string Trailer(std::uint16_t count) {
  std::uint8_t bytes[kTrailerSize];
  EncodeTrailer(count, bytes);
  return std::string(bytes, bytes + kTrailerSize);
}

// Writes bytes to a fresh file and reads its directory.
bool ReadDirectoryOf(const std::string& bytes, std::vector<MemberEntry>& entries) {
  // An array rather than a pointer to the literal, because mkstemp writes the name it chose over
  // the X's.
  char path[] = "/tmp/trosk_directory_test.XXXXXX";
  int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
  HostFile file = OpenHostFile(path, FileAccess::Read);
  bool okFlag = ReadTroskDirectory(file, entries);
  CloseHostFile(file);
  unlink(path);
  return okFlag;
}

TEST(TroskDirectory, ValidArchives) {
  std::vector<MemberEntry> entries;
  // STUB fills bytes 0 to 3 and DATA bytes 4 to 7, so the directory starts at 8, the sum of both
  // sizes.
  ASSERT_TRUE(ReadDirectoryOf("STUBDATA" + Entry("STUB", 4) + Entry("D.TXT", 4) + Trailer(2), entries));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "STUB");
  EXPECT_EQ(entries[1].name, "D.TXT");
  EXPECT_EQ(entries[1].size, 4);
  // No members: whatever comes before the trailer is only the program.
  EXPECT_TRUE(ReadDirectoryOf("PROGRAM" + Trailer(0), entries));
  // The vector still held the two members of the first archive, so this also shows that old
  // entries are cleared.
  EXPECT_TRUE(entries.empty());
}

TEST(TroskDirectory, DamagedArchives) {
  const std::string good = "STUBDATA" + Entry("STUB", 4) + Entry("D.TXT", 4) + Trailer(2);
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string badSignature = good;
  badSignature.back() = 'Y';
  // Several cases reach one check alone. A count of 3 puts the directory at 57 - 5 - 66 = -14,
  // before the file; a count of 1 puts it at 30, while the one size read is 4. The 2979 zeroed
  // entries start at offset 0 and their sizes add up to 0, so the member limit is what refuses
  // them. Sizes 12 and -4 add up to the right 8, which leaves the sign check.
  const Case cases[] = {
      {"empty file", ""},
      {"shorter than the trailer", "\x01KX"},
      {"signature damaged", badSignature},
      {"count one too high", "STUBDATA" + Entry("STUB", 4) + Entry("D.TXT", 4) + Trailer(3)},
      {"count one too low", "STUBDATA" + Entry("STUB", 4) + Entry("D.TXT", 4) + Trailer(1)},
      {"count beyond the file", "AB" + Trailer(2)},
      {"count beyond a directory's reach", std::string(2979 * 22, '\0') + Trailer(2979)},
      {"sizes short of the directory", "STUBDATAX" + Entry("STUB", 4) + Entry("D.TXT", 4) + Trailer(2)},
      {"sizes beyond the directory", "STUBDATA" + Entry("STUB", 4) + Entry("D.TXT", 5) + Trailer(2)},
      {"negative size", "STUBDATA" + Entry("STUB", 12) + Entry("D.TXT", -4) + Trailer(2)},
  };
  for (const Case& c : cases) {
    std::vector<MemberEntry> entries;
    EXPECT_FALSE(ReadDirectoryOf(c.bytes, entries)) << c.what;
  }
}

}  // namespace
}  // namespace tav
