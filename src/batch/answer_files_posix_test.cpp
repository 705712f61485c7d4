/*
 * Checks the bytes that CreateAnswerFile writes, when it keeps or replaces a file, and which files
 * DeleteAnswerFiles removes. Each test has its own scratch directory: SetUp points the globals
 * TempDir and AnswerBase into it, and TearDown clears AnswerBase so that no later test inherits a
 * base.
 */
#include "batch/answer_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testing/scratch_directory.h"
#include "process/program_runner.h"

namespace tav {
namespace {

using tavtest::ReadBytes;

class AnswerFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TempDir = scratch.path;
    AnswerBase = TempDir + "TAV@TAV@";
  }
  void TearDown() override { AnswerBase.clear(); }
  std::string File(const char* extension) { return scratch / (std::string("TAV@TAV@.") + extension); }
  tavtest::UnitScratch scratch;
};

TEST_F(AnswerFilesTest, BytesForEveryMode) {
  struct Case {
    std::uint8_t character;
    std::int16_t count;
    std::uint8_t mode;
    const char* extension;
    std::string bytes;
  } cases[] = {
      {'Y', 3, 0, "89", "Y\r\nY\r\nY\r\n"},
      {'Y', -3, 1, "89", "YYY"},       // negative: always written anew
      {0, 2, 0, "0", "\r\n\r\n"},
      {0, -2, 1, "0", ""},
      {'N', 0, 0, "78", ""},            // no lines, but the file exists
      {255, 1, 7, "255", "\xff\r\n"},   // modes other than 1 keep the line ends
  };
  // The rows share one directory, so their order matters: the second "Y" row finds the file of the
  // first and replaces it only because its count is negative.
  for (const Case& c : cases) {
    CreateAnswerFile(c.character, c.count, c.mode);
    EXPECT_EQ(ReadBytes(File(c.extension)), c.bytes) << int(c.character) << " " << c.count;
  }
  struct stat st;
  ASSERT_EQ(stat(File("89").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AnswerFilesTest, ExistingFileKeptUnlessCountIsNegative) {
  tavtest::WriteBytes(File("89"), "something else");
  CreateAnswerFile('Y', 512, 0);
  EXPECT_EQ(ReadBytes(File("89")), "something else");
  CreateAnswerFile('Y', -3, 0);
  EXPECT_EQ(ReadBytes(File("89")), "Y\r\nY\r\nY\r\n");
}

TEST_F(AnswerFilesTest, StandardFilesAndTheSweep) {
  // CreateStandardAnswerFiles has to set the base itself here; File builds its names from scratch
  // and does not need it.
  AnswerBase.clear();
  tavtest::WriteBytes(File("89"), "left by an earlier run");
  CreateStandardAnswerFiles();
  EXPECT_EQ(AnswerBase, scratch / "TAV@TAV@");
  EXPECT_EQ(ReadBytes(File("89")), "left by an earlier run");  // reused, so swept too
  EXPECT_EQ(ReadBytes(File("78")).size(), 512u * 3);
  EXPECT_EQ(ReadBytes(File("78")).substr(0, 6), "N\r\nN\r\n");
  EXPECT_EQ(ReadBytes(File("65")), "A\r\n");
  EXPECT_EQ(ReadBytes(File("83")), "S\r\n");
  EXPECT_EQ(ReadBytes(File("0")), "\r\n");
  CreateAnswerFile('B', 2, 0);  // as a template's own answer file
  tavtest::WriteBytes(scratch / "other.txt", "not ours");
  // Code 67 was never passed to CreateAnswerFile, so this file must survive: the sweep goes by the
  // codes used, not by a name pattern.
  tavtest::WriteBytes(File("67"), "a name of the base that no answer of this run used");
  DeleteAnswerFiles();
  EXPECT_TRUE(AnswerBase.empty());
  EXPECT_EQ(tavtest::NamesIn(scratch.path), (std::vector<std::string>{"TAV@TAV@.67", "other.txt"}));
  // Without a base nothing is touched, not even a file of that name.
  tavtest::WriteBytes(scratch / "TAV@TAV@.89", "x");
  DeleteAnswerFiles();
  EXPECT_TRUE(tavtest::Exists(scratch / "TAV@TAV@.89"));
}

}  // namespace
}  // namespace tav
