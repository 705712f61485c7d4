#include "driver/archive_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "run/run_options.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "testing/scratch_directory.h"
#include "process/program_runner.h"
#include "store/record_file.h"
#include "text/string_utils.h"

namespace tav {
namespace {

using tavtest::MakeDirectories;
using tavtest::WriteBytes;

// Runs the search from inside a scratch tree whose "tmp" directory is TempDir.
class ArchiveSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    before = CurrentHostDirectory();
    MakeDirectories(scratch / "tmp");
    ASSERT_EQ(chdir(scratch.path.c_str()), 0);
    TempDir = scratch / "tmp/";
  }
  void TearDown() override {
    DeleteFoundFileList(run.FoundFiles);
    ASSERT_EQ(chdir(before.c_str()), 0);
  }
  // The list as (directory + name) paths, read back through the open handle.
  std::vector<std::string> Search(const std::string& archiveList) {
    DeleteFoundFileList(run.FoundFiles);
    // As the command line leaves them: upper-cased, and as typed.
    run.Options.TypedArchiveList = archiveList;
    run.Options.ArchiveList = UpperLongText(archiveList);
    SearchArchives(run);
    std::vector<std::string> paths;
    records.clear();
    for (int n = 1; n <= run.FoundFiles.FoundFileCount; ++n) {
      std::uint8_t bytes[kFoundFileRecordSize];
      EXPECT_TRUE(ReadRecord(run.FoundFiles.FoundFileListHandle, n, bytes));
      records.push_back(DecodeFoundFileRecord(bytes));
      paths.push_back(std::string(records.back().Directory.View()) + std::string(records.back().Name.View()));
    }
    return paths;
  }
  tavtest::UnitScratch scratch;
  std::string before;
  std::vector<FoundFileRecord> records;
  tav::Run run;  // its options, and what the last search found
};

TEST_F(ArchiveSearch, FileInTheCurrentDirectoryWithItsValues) {
  WriteBytes(scratch / "a.zip", std::string(300, 'z'));
  EXPECT_EQ(Search("A.ZIP,"), std::vector<std::string>{scratch / "a.zip"});
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Directory, scratch.path);
  EXPECT_EQ(records[0].Name, "a.zip");
  EXPECT_EQ(records[0].Size, 300);
  EXPECT_EQ(records[0].Attributes, kArchiveAttribute);
  EXPECT_EQ(records[0].Time, GetDosFileTime(scratch / "a.zip"));
  EXPECT_EQ(run.FoundFiles.FoundFileListName.rfind(scratch / "tmp/", 0), 0u);
  EXPECT_EQ(run.FoundFiles.FoundFileListName.substr(run.FoundFiles.FoundFileListName.size() - 4), ".$FC");
}

TEST_F(ArchiveSearch, EntryWithoutADotIsADirectory) {
  MakeDirectories(scratch / "arcs/inner");
  WriteBytes(scratch / "arcs/b.arj", "b");
  WriteBytes(scratch / "arcs/noext", "n");
  WriteBytes(scratch / "arcs/inner/deep.zip", "d");
  WriteBytes(scratch / "arcs.zip", "not this");
  // The directory as it was named (in the host's spelling), relative here.
  EXPECT_EQ(Search("ARCS,"), (std::vector<std::string>{"arcs/b.arj", "arcs/noext"}));
  EXPECT_EQ(records[0].Directory, "arcs/");
  EXPECT_TRUE(run.Options.ArchiveList.empty());
  // A name without a dot that is no directory is a file or a mask.
  EXPECT_EQ(Search("ARCS/NOEXT,"), std::vector<std::string>{"arcs/noext"});
}

// Names without an extension are common on POSIX: only an existing
// directory is searched as one.
TEST_F(ArchiveSearch, NamesWithoutADot) {
  MakeDirectories(scratch / "backups");
  WriteBytes(scratch / "backups/inner.zip", "i");
  WriteBytes(scratch / "download", "d");
  WriteBytes(scratch / "backup", "b");
  WriteBytes(scratch / "backup.tar", "t");
  WriteBytes(scratch / "notes", "n");
  WriteBytes(scratch / "my file.zip", "m");
  WriteBytes(scratch / "my_file.zip", "u");
  WriteBytes(scratch / "my\"file.zip", "q");
  struct Case {
    const char* typed;
    std::vector<std::string> found;
  } cases[] = {
      {"download,", {scratch / "download"}},
      {"DOWNLOAD,", {scratch / "download"}},
      {"back*,", {scratch / "backup", scratch / "backup.tar"}},
      {"backups,", {"backups/inner.zip"}},
      {"*,", {scratch / "backup", scratch / "backup.tar", scratch / "download", scratch / "my file.zip",
              scratch / "my\"file.zip", scratch / "my_file.zip", scratch / "notes"}},
      // "NAME." is the name without an extension.
      {"notes.,", {scratch / "notes"}},
      {"NOTES.,", {scratch / "notes"}},
      {"no*.,", {scratch / "notes"}},
      // A blank typed inside a name matches only a blank.
      {"my\x01" "file.zip,", {scratch / "my file.zip"}},
      {"my\x01" "*.zip,", {scratch / "my file.zip"}},
      {"missing,", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Search(c.typed), c.found) << c.typed;
}

// Where two spellings exist, the typed one wins, in every component; the
// directory keeps its real spelling.
TEST_F(ArchiveSearch, TheTypedSpellingWins) {
  for (const char* dir : {"sub", "SUB"}) {
    MakeDirectories(scratch / dir);
    WriteBytes(scratch / dir + "/a.zip", dir);
    WriteBytes(scratch / dir + "/A.ZIP", dir);
  }
  WriteBytes(scratch / "a.zip", "lower");
  WriteBytes(scratch / "A.ZIP", "upper");
  struct Case {
    const char* typed;
    std::string found;
  } cases[] = {
      {"a.zip,", scratch / "a.zip"},
      {"A.ZIP,", scratch / "A.ZIP"},
      {"sub/a.zip,", "sub/a.zip"},
      {"SUB/A.ZIP,", "SUB/A.ZIP"},
      {"sub/A.ZIP,", "sub/A.ZIP"},
      {"Sub/a.zip,", "SUB/a.zip"},  // no exact spelling: the first in byte order
  };
  for (const Case& c : cases) EXPECT_EQ(Search(c.typed), std::vector<std::string>{c.found}) << c.typed;
  // The upper-cased list is consumed beside the typed one.
  Search("a.zip,sub/a.zip,");
  EXPECT_TRUE(run.Options.ArchiveList.empty());
  EXPECT_EQ(records.size(), 2u);
}

TEST_F(ArchiveSearch, DottedDirectoryAndMasks) {
  MakeDirectories(scratch / "old.v1");
  WriteBytes(scratch / "old.v1/data", "x");
  MakeDirectories(scratch / "sub.zip");
  WriteBytes(scratch / "x.zip", "x");
  WriteBytes(scratch / ".hidden.zip", "h");
  EXPECT_EQ(Search("OLD.V1/DATA,"), std::vector<std::string>{"old.v1/data"});
  // Files only, hidden ones included; the directory "sub.zip" never.
  EXPECT_EQ(Search("*.ZIP,"), (std::vector<std::string>{scratch / ".hidden.zip", scratch / "x.zip"}));
  EXPECT_EQ(records[0].Attributes, kArchiveAttribute | kHiddenAttribute);
}

TEST_F(ArchiveSearch, EmptyEntryListsTheCurrentDirectory) {
  WriteBytes(scratch / "a.zip", "a");
  WriteBytes(scratch / "b.zip", "b");
  WriteBytes(scratch / "c.txt", "c");
  EXPECT_EQ(Search("A.ZIP,,B.ZIP,"), (std::vector<std::string>{scratch / "a.zip", scratch / "a.zip",
                                                               scratch / "b.zip", scratch / "c.txt",
                                                               scratch / "b.zip"}));
}

TEST_F(ArchiveSearch, TheListFileItselfIsSkipped) {
  WriteBytes(scratch / "tmp/left.zip", "l");
  std::vector<std::string> found = Search(scratch / "tmp/*.*,");
  EXPECT_EQ(found, std::vector<std::string>{scratch / "tmp/left.zip"});
  EXPECT_TRUE(tavtest::Exists(run.FoundFiles.FoundFileListName));
}

TEST_F(ArchiveSearch, OnlyRealFilesAreListed) {
  // A FIFO would keep the identification waiting for a writer.
  WriteBytes(scratch / "a.zip", "a");
  ASSERT_EQ(mkfifo((scratch / "pipe.zip").c_str(), 0600), 0);
  EXPECT_EQ(Search("*.ZIP,"), std::vector<std::string>{scratch / "a.zip"});
  EXPECT_EQ(Search("PIPE.ZIP,"), std::vector<std::string>{});
}

TEST_F(ArchiveSearch, NamesWithTheKeywordMarkerAreSkipped) {
  // Through @FIL or @FEX, "\x7F\x8D" would end a script line and start one
  // of the name's own.
  WriteBytes(scratch / "a.zip", "a");
  WriteBytes(scratch / "x.\x7F\x8Dreboot\x7F\x8D.lz", "LZIP");
  EXPECT_EQ(Search("*.*,"), std::vector<std::string>{scratch / "a.zip"});
}

// No DOS cut at 512 files or 255 characters of names: every file found is
// listed, in search order, and every entry is run.FoundFiles.
TEST_F(ArchiveSearch, EveryFileOfEveryEntry) {
  MakeDirectories(scratch / "many");
  std::string list = "MANY/*.ZIP,";
  std::vector<std::string> expected;
  for (int i = 0; i < 600; ++i) {
    std::string name = "f" + std::to_string(1000 + i) + ".zip";
    WriteBytes(scratch / ("many/" + name), "");
    expected.push_back("many/" + name);
  }
  for (int i = 0; i < 100; ++i) {
    std::string name = "later" + std::to_string(100 + i) + ".zip";
    WriteBytes(scratch / name, "");
    list += name + ",";
    expected.push_back(scratch / name);
  }
  ASSERT_GT(list.size(), 1000u);
  EXPECT_EQ(Search(list), expected);
  EXPECT_EQ(run.FoundFiles.FoundFileCount, 700);
  EXPECT_TRUE(run.Options.ArchiveList.empty());
}

// An entry that names an existing directory is searched as one, whatever
// dots it holds; an entry with a dot that names no directory is a mask.
TEST_F(ArchiveSearch, AnyDirectoryIsSearched) {
  MakeDirectories(scratch / "dl/inner");
  MakeDirectories(scratch / "my.dir");
  WriteBytes(scratch / "dl/a.zip", "a");
  WriteBytes(scratch / "dl/inner/deep.zip", "d");
  WriteBytes(scratch / "my.dir/m.zip", "m");
  WriteBytes(scratch / "top.zip", "t");
  struct Case {
    std::string directory, entry;
    std::vector<std::string> found;
  } cases[] = {
      {"", "dl,", {"dl/a.zip"}},
      {"", "./dl,", {"./dl/a.zip"}},
      {"", "dl/,", {"dl/a.zip"}},
      {"", "my.dir,", {"my.dir/m.zip"}},
      {"", "MY.DIR,", {"my.dir/m.zip"}},
      {"", ".,", {"./top.zip"}},
      {"dl", "..,", {"../top.zip"}},
      {"dl/inner", "../../dl/,", {"../../dl/a.zip"}},
      {"dl", "../my.dir,", {"../my.dir/m.zip"}},
      {"", "my.di*,", {}},  // a mask matches files only
  };
  for (const Case& c : cases) {
    ASSERT_EQ(chdir((scratch / c.directory).c_str()), 0);
    EXPECT_EQ(Search(c.entry), c.found) << c.entry << " in " << c.directory;
  }
}

// The file is complete as soon as the search ends, while its handle is
// still open: the header counts every record and the last one is there.
TEST_F(ArchiveSearch, TheListFileIsCompleteWhenTheSearchEnds) {
  for (int files : {1, 3, 512}) {
    MakeDirectories(scratch / "few");
    for (int i = 0; i < files; ++i) WriteBytes(scratch / ("few/f" + std::to_string(1000 + i) + ".zip"), "z");
    ASSERT_EQ(Search("FEW/*.ZIP,").size(), static_cast<std::size_t>(files));
    std::string bytes = tavtest::ReadBytes(run.FoundFiles.FoundFileListName);
    ASSERT_EQ(bytes.size(), 31u + (files + 1u) * kFoundFileRecordSize) << files;
    EXPECT_EQ(bytes.substr(1, 10), "(RSC 1.00)");
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[13]) | static_cast<std::uint8_t>(bytes[14]) << 8, files);
    EXPECT_EQ(bytes[31], '\x1A');
    FoundFileRecord last = DecodeFoundFileRecord(
        reinterpret_cast<const std::uint8_t*>(bytes.data()) + 31 + files * kFoundFileRecordSize);
    EXPECT_EQ(last.Name, "f" + std::to_string(1000 + files - 1) + ".zip");
    std::filesystem::remove_all(scratch / "few");
  }
}

TEST_F(ArchiveSearch, LongNamesAreKeptWhole) {
  std::string name(36, 'n');
  name += ".zip";  // 40 characters
  std::string dir = scratch.path;
  while (dir.size() < 200) dir += "d123456789/";
  MakeDirectories(dir);
  WriteBytes(dir + name, "whole");
  std::vector<std::string> found = Search(dir + "*.ZIP,");
  ASSERT_EQ(found, std::vector<std::string>{dir + name});
  EXPECT_GE(records[0].Directory.Length(), 200);
  EXPECT_EQ(tavtest::ReadBytes(found[0]), "whole");
  HostFile file = OpenHostFile(found[0], FileAccess::Read);
  EXPECT_NE(file, kNoHostFile);
  CloseHostFile(file);
}

TEST_F(ArchiveSearch, NothingFoundAndNoListFile) {
  EXPECT_EQ(Search("MISSING.ZIP,NODIR/*.*,"), std::vector<std::string>{});
  EXPECT_EQ(run.FoundFiles.FoundFileCount, 0);
  DeleteFoundFileList(run.FoundFiles);
  EXPECT_TRUE(tavtest::NamesIn(scratch / "tmp").empty());
  // A TempDir that cannot hold the list: nothing is found.
  WriteBytes(scratch / "a.zip", "a");
  TempDir = scratch / "no/such/dir/";
  EXPECT_EQ(Search("A.ZIP,"), std::vector<std::string>{});
}

TEST(FoundFileRecord, LayoutOfTheFirst103BytesAndTheWholeTexts) {
  FoundFileRecord record;
  record.Name = "a-rather-long-name.zip";
  record.Attributes = 0x21;
  record.Size = 0x01020304;
  record.Time = 0x2B290DD4;
  record.Directory = "/home/user/" + std::string(100, 'd') + "/";
  std::uint8_t bytes[kFoundFileRecordSize];
  EncodeFoundFileRecord(record, bytes);
  EXPECT_EQ(bytes[0], 12);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 1), 12), "a-rather-lon");
  EXPECT_EQ(bytes[13], 0x21);
  EXPECT_EQ(bytes[14], 0x04);
  EXPECT_EQ(bytes[17], 0x01);
  EXPECT_EQ(bytes[18], 0xD4);
  EXPECT_EQ(bytes[22], 80);
  EXPECT_EQ(bytes[256], record.Name.Length());
  EXPECT_EQ(bytes[512], record.Directory.Length());
  for (int i = 103; i < 256; ++i) EXPECT_EQ(bytes[i], 0) << i;
  FoundFileRecord back = DecodeFoundFileRecord(bytes);
  EXPECT_EQ(back.Name, record.Name);
  EXPECT_EQ(back.Directory, record.Directory);
  EXPECT_EQ(back.Size, record.Size);
  EXPECT_EQ(back.Time, record.Time);
  EXPECT_EQ(back.Attributes, record.Attributes);
}

}  // namespace
}  // namespace tav
