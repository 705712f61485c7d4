// The parent environment variable on block files: the corner cases of the
// set, replace and delete algorithm, and which files count as a block.
#include "process/master_environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "testing/scratch_directory.h"

namespace tav {
namespace {

// Fills the block up to size with zero bytes, so a row gives only the start of the list.
EnvironmentBlock Block(const std::string& bytes, std::size_t size) {
  EnvironmentBlock b(bytes.begin(), bytes.end());
  b.resize(size, 0);
  return b;
}

// The length is passed because the entries contain zero bytes, where a string made from the
// pointer alone would end.
std::string Z(const char* s, std::size_t n) { return std::string(s, n); }

// Runs one edit for each row on a fresh block. The rows of size 16 probe the limit: in an empty
// block "RAVARO=" takes 7 bytes and "1234567" another 7, and the two remaining bytes hold the
// entry's own zero and the list's final zero. One more character is refused.
TEST(SetBlockVariable, EdgeCases) {
  struct Case {
    const char* what;
    std::string before;
    std::size_t size;
    const char* name;
    const char* value;
    bool result;
    std::string after;  // the block's start; the rest must be zero bytes
  } cases[] = {
      {"set when absent", Z("A=1\0", 4), 32, "RAVARO", "ZIP", true, Z("A=1\0RAVARO=ZIP\0\0", 16)},
      {"replace moves to the end", Z("RAVARO=ARJ\0B=2\0", 15), 32, "RAVARO", "ZIP", true, Z("B=2\0RAVARO=ZIP\0\0", 16)},
      {"delete absent clears the free room", Z("A=1\0\0junk", 9), 32, "RAVARO", "", true, Z("A=1\0\0", 5)},
      {"delete present", Z("A=1\0RAVARO=ZIP\0B=2\0", 19), 32, "RAVARO", "", true, Z("A=1\0B=2\0\0", 9)},
      {"lower-case name", Z("A=1\0", 4), 32, "ravaro", "ZIP", true, Z("A=1\0RAVARO=ZIP\0", 15)},
      {"name with its =", Z("RAVARO=X\0", 9), 32, "RAVARO=", "ZIP", true, Z("RAVARO=ZIP\0", 11)},
      {"RAVAROX is another variable", Z("RAVAROX=1\0", 10), 32, "RAVARO", "ZIP", true,
       Z("RAVAROX=1\0RAVARO=ZIP\0", 21)},
      {"an entry in lower case is not found", Z("ravaro=x\0", 9), 32, "RAVARO", "ZIP", true,
       Z("ravaro=x\0RAVARO=ZIP\0", 20)},
      {"empty block, first variable fits exactly", "", 16, "RAVARO", "1234567", true, Z("RAVARO=1234567\0\0", 16)},
      {"empty block, one byte too many", "", 16, "RAVARO", "12345678", false, ""},
      {"absent, one byte less fits", Z("A=1\0", 4), 16, "RAVARO", "ZIP", true, Z("A=1\0RAVARO=ZIP\0\0", 16)},
      {"absent, one byte too many", Z("A=1\0", 4), 16, "RAVARO", "ZIPX", false, Z("A=1\0", 4)},
      {"replace fits exactly", Z("RAVARO=AB\0", 10), 16, "RAVARO", "1234567", true, Z("RAVARO=1234567\0\0", 16)},
      {"replace, one byte too many", Z("RAVARO=AB\0", 10), 16, "RAVARO", "12345678", false, Z("RAVARO=AB\0", 10)},
      {"empty name", Z("A=1\0", 4), 16, "", "ZIP", false, Z("A=1\0", 4)},
  };
  for (const Case& c : cases) {
    EnvironmentBlock block = Block(c.before, c.size);
    // The copy shows that a refused edit changes no byte, not even in the free room after the
    // list.
    const EnvironmentBlock original = block;
    // A replacement may use the room of the old entry. For "RAVARO=AB" in 16 bytes, used is 10,
    // old is 9 and the new entry needs 14: 10 + 14 is below 16 + 9, so it fits, and with 15 it
    // does not.
    EXPECT_EQ(SetBlockVariable(block, c.name, c.value), c.result) << c.what;
    if (!c.result) {
      EXPECT_EQ(block, original) << c.what;
      continue;
    }
    // Compares the full size, so bytes left behind the list, such as "junk" in the third row, must
    // have become zero.
    EXPECT_EQ(block, Block(c.after, c.size)) << c.what;
  }
}

TEST(SetBlockVariable, ListWithoutFinalZeroIsLeftAlone) {
  // The scan for the end of the first entry runs to the end of the block without meeting a zero
  // byte, so even a deletion is refused.
  EnvironmentBlock block(16, 'x');
  EXPECT_FALSE(SetBlockVariable(block, "RAVARO", ""));
  EXPECT_EQ(block, EnvironmentBlock(16, 'x'));
}

// Gives each test its own scratch directory for block files; the tests point TAVENVBLOCK at them.
struct BlockFiles : ::testing::Test {
  tavtest::UnitScratch scratch;
  // Runs also after a failed assertion, so the variable does not name a deleted file in the next
  // test.
  void TearDown() override { unsetenv("TAVENVBLOCK"); }
  // Returns the full path, ready to be the value of TAVENVBLOCK.
  std::string Write(const std::string& name, const std::string& bytes) {
    tavtest::WriteBytes(scratch / name, bytes);
    return scratch / name;
  }
  static std::string Read(const std::string& path) { return tavtest::ReadBytes(path); }
};

TEST_F(BlockFiles, LocateAndSetThroughTheFile) {
  // 4 bytes of list and 28 zero bytes make a block of 32, the size expected in the descriptor
  // below.
  std::string path = Write("env", Z("A=1\0", 4) + std::string(28, '\0'));
  setenv("TAVENVBLOCK", path.c_str(), 1);
  MasterEnvironment master;
  LocateMasterEnvironment(master);
  EXPECT_EQ(master.BlockFile, path);
  EXPECT_EQ(master.Size, 32);
  EXPECT_TRUE(SetMasterVariable(master, "RAVARO", "ZIP"));
  // 15 bytes and 17 zero bytes are 32 again. The file has to keep its size, or the next call would
  // no longer find the size it located.
  EXPECT_EQ(Read(path), Z("A=1\0RAVARO=ZIP\0", 15) + std::string(17, '\0'));
  EXPECT_TRUE(SetMasterVariable(master, "RAVARO", ""));
  // The deletion leaves the block as it was at the start, with the room of the entry zeroed.
  EXPECT_EQ(Read(path), Z("A=1\0", 4) + std::string(28, '\0'));
  // Not enough room: false, and the file stays as it was.
  EXPECT_FALSE(SetMasterVariable(master, "RAVARO", std::string(40, 'Z')));
  EXPECT_EQ(Read(path), Z("A=1\0", 4) + std::string(28, '\0'));
}

TEST_F(BlockFiles, WhatIsNoBlockGivesTheZeroDescriptor) {
  // The size 24 is not a multiple of 16. The size 32784 below is one, being 32768 + 16, so the two
  // rows try different ways of being wrong.
  std::string wrongSize = Write("odd", std::string(24, '\0'));
  std::string empty = Write("empty", "");
  std::string tooLarge = Write("large", std::string(32784, '\0'));
  // A proper block, used only as the target of the link: the link is refused although what it
  // points to would do.
  std::string good = Write("good", std::string(16, '\0'));
  std::string link = scratch / "link";
  ASSERT_EQ(symlink(good.c_str(), link.c_str()), 0);
  std::vector<std::string> paths{wrongSize, empty, tooLarge, link, scratch.path, scratch / "missing"};
  for (const std::string& path : paths) {
    setenv("TAVENVBLOCK", path.c_str(), 1);
    MasterEnvironment master;
    // Locating has to reset the descriptor first, or the name from an earlier search would survive
    // a refusal.
    master.BlockFile = "stale";
    LocateMasterEnvironment(master);
    EXPECT_TRUE(master.BlockFile.empty()) << path;
    // The empty BlockFile stops the call before it opens a file.
    EXPECT_FALSE(SetMasterVariable(master, "RAVARO", "ZIP")) << path;
  }
  unsetenv("TAVENVBLOCK");
  MasterEnvironment none;
  LocateMasterEnvironment(none);
  EXPECT_TRUE(none.BlockFile.empty());
  // Deleting an absent name succeeds on a real block, but not on the zero descriptor.
  EXPECT_FALSE(SetMasterVariable(none, "RAVARO", ""));
  // Shows that nothing was written through the link.
  EXPECT_EQ(Read(good), std::string(16, '\0'));
}

// A block of another user is left alone, even by root, who could write it.
TEST_F(BlockFiles, ABlockOfAnotherUserIsLeftAlone) {
  std::string foreign = Write("foreign", std::string(16, '\0'));
  // The id next to our own is surely another user; the change fails without the right to give
  // files away, and the test is then skipped.
  if (chown(foreign.c_str(), geteuid() + 1, getegid()) != 0)
    GTEST_SKIP() << "only root can give a file to another user; as any other user the "
                    "system's own files are not writable anyway";
  setenv("TAVENVBLOCK", foreign.c_str(), 1);
  MasterEnvironment master;
  LocateMasterEnvironment(master);
  // The size of 16 is valid, as the good block above shows, so the owner alone is the reason for
  // the refusal.
  EXPECT_TRUE(master.BlockFile.empty());
  EXPECT_FALSE(SetMasterVariable(master, "RAVARO", "ZIP"));
  unsetenv("TAVENVBLOCK");
  EXPECT_EQ(Read(foreign), std::string(16, '\0'));
}

TEST_F(BlockFiles, ABlockReplacedAfterLocatingIsLeftAlone) {
  std::string path = Write("env", std::string(32, '\0'));
  setenv("TAVENVBLOCK", path.c_str(), 1);
  MasterEnvironment master;
  LocateMasterEnvironment(master);
  // The path stays the same but the size goes from 32 to 48, which no longer agrees with the Size
  // in the descriptor, so the edit stops before writing.
  Write("env", std::string(48, '\0'));
  EXPECT_FALSE(SetMasterVariable(master, "RAVARO", "ZIP"));
  EXPECT_EQ(Read(path), std::string(48, '\0'));
}

}  // namespace
}  // namespace tav
