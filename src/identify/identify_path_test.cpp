// The identifier loop on real files, with identifiers and types put into the
// loaded tables by hand and their texts into a string store in memory.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "run/edition_hooks.h"
#include "identify/identification.h"
#include "identify/test_variables.h"
#include "platform/file_attributes.h"
#include "store/compiled_configuration.h"
#include "store/compiled_text.h"
#include "store/string_store.h"
#include "testing/scratch_directory.h"
#include "text/buffer_codecs.h"

namespace tav {
namespace {

struct Tables {
  tavtest::UnitScratch dir;
  LoadedConfiguration loaded;
  Tables() {
    loaded.StringsHandle = CreateStringStore(Text(dir / "T.ECS"), Text(kStoreTitle));
    InstallEditionHooks({.DescribeMatch = ExpandDescription});
  }
  ~Tables() { SaveStringStore(loaded.StringsHandle, 0, 0); }
  std::int16_t Type(const std::string& name, std::uint8_t flags) {
    FileTypeRecord& t = loaded.FileTypeTable[loaded.FileTypeCount++];
    t = FileTypeRecord();
    t.TypeFlags = flags;
    t.NameNumber = AddString(loaded.StringsHandle, Text(name), true);
    return loaded.FileTypeCount;
  }
  // One identifier of fixed tests at the given positions.
  void Identifier(std::int16_t type, std::initializer_list<std::pair<std::int32_t, std::string>> tests,
                  const std::string& description = "") {
    IdentifierRecord& r = loaded.IdentifierTable[loaded.IdentifierCount++];
    r = IdentifierRecord();
    r.FileTypeNumber = type;
    r.DescriptionNumber = AddString(loaded.StringsHandle, Text(description), true);
    for (const auto& [position, pattern] : tests) {
      IdentifierTest& t = r.Tests[r.TestCount++];
      t.Position = position;
      t.PatternNumber = AddString(loaded.StringsHandle, Text(pattern), true);
    }
  }
  // The same files loaded again: a configuration of its own, which has
  // worked out nothing yet.
  void Reload() {
    LoadedConfiguration again;
    again.StringsHandle = loaded.StringsHandle;
    again.FileTypeCount = loaded.FileTypeCount;
    again.IdentifierCount = loaded.IdentifierCount;
    loaded = std::move(again);
  }
  Identification Identify(const std::string& path, std::size_t size, bool fastFlag = false) {
    return IdentifyPath(loaded, path, static_cast<std::int32_t>(size), fastFlag);
  }
  std::string File(const std::string& name, const std::string& bytes) {
    std::string path = (dir / name);
    tavtest::WriteBytes(path, bytes);
    return path;
  }
};

TEST(IdentifyPath, FirstMatchingIdentifierInTableOrderDecides) {
  Tables t;
  std::int16_t arj = t.Type("ARJ", 0);
  std::int16_t zip = t.Type("ZIP", 0);
  t.Identifier(arj, {{0, "\x60\xEA"}});
  t.Identifier(zip, {{0, "PK"}, {2, "\x03\x04"}},
               "v" + std::string{static_cast<char>(VariableMarker), static_cast<char>(ItemCode(kVarCHR, 0)), 'Z'});
  t.Identifier(arj, {{0, "PK"}}, "never");
  std::string bytes = std::string("PK\x03\x04", 4) + std::string(20, '.');
  Identification r = t.Identify(t.File("a.zip", bytes), bytes.size());
  EXPECT_EQ(r.FileTypeNumber, zip);
  EXPECT_EQ(r.TypeName, "ZIP");
  EXPECT_EQ(r.SubversionInfo, "vZ");
  EXPECT_EQ(r.CurrentType.NameNumber, t.loaded.FileTypeTable[zip - 1].NameNumber);

  std::string other = std::string("PK\x05\x06", 4) + std::string(20, '.');
  r = t.Identify(t.File("b.zip", other), other.size());
  EXPECT_EQ(r.FileTypeNumber, arj);  // the third identifier
  EXPECT_EQ(r.SubversionInfo, "never");

  std::string none(30, 'x');
  r = t.Identify(t.File("c.txt", none), none.size());
  EXPECT_EQ(r.FileTypeNumber, 0);
  EXPECT_EQ(r.TypeName, "???");
  EXPECT_EQ(r.SubversionInfo, "unknown");
  r = t.Identify((t.dir / "missing"), 10);
  EXPECT_EQ(r.FileTypeNumber, 0);
  EXPECT_EQ(r.TypeName, "???");
}

// The first test's view of the head is worked out once for the loaded
// configuration; tables that changed under the same count and store are
// seen as they are now once they are loaded again.
TEST(IdentifyPath, TablesLoadedAgainAreSeenAsTheyAreNow) {
  Tables t;
  std::int16_t zip = t.Type("ZIP", 0);
  std::int16_t arj = t.Type("ARJ", 0);
  t.Identifier(zip, {{0, "ZZ"}});  // the first reads the head
  t.Identifier(arj, {{0, "\x60\xEA"}});
  t.Identifier(zip, {{0, "PK"}});
  std::string pk = "PK\x03\x04....";
  std::string path = t.File("a", pk);
  EXPECT_EQ(t.Identify(path, pk.size()).FileTypeNumber, zip);
  // The same identifiers, the second now looking for what the file holds.
  t.loaded.IdentifierTable[1].Tests[0].PatternNumber = t.loaded.IdentifierTable[2].Tests[0].PatternNumber;
  t.Reload();
  EXPECT_EQ(t.Identify(path, pk.size()).FileTypeNumber, arj);
}

TEST(IdentifyPath, WithoutDescriptionExpansionTheTypeNameOnly) {
  Tables t;
  std::int16_t zip = t.Type("ZIP", 0);
  t.Identifier(zip, {{0, "PK"}},
               "v" + std::string{static_cast<char>(VariableMarker), static_cast<char>(ItemCode(kVarCHR, 0)), 'Z'});
  InstallEditionHooks({});
  std::string bytes = std::string("PK\x03\x04", 4) + std::string(20, '.');
  Identification r = t.Identify(t.File("a.zip", bytes), bytes.size());
  EXPECT_EQ(r.FileTypeNumber, zip);
  EXPECT_EQ(r.TypeName, "ZIP");
  EXPECT_EQ(r.SubversionInfo, "unknown");
}

TEST(IdentifyPath, IdentifierOfATypeNotInTheTableNeverMatches) {
  Tables t;
  std::int16_t zip = t.Type("ZIP", 0);
  t.Identifier(zip, {{0, "PK"}});
  t.Identifier(static_cast<std::int16_t>(zip + 1), {{0, "AB"}});
  t.Identifier(0, {{0, "AB"}});
  EXPECT_EQ(t.Identify(t.File("a.zip", "PK...."), 6).FileTypeNumber, zip);
  // Matched, such an identifier would leave the type of the file before.
  Identification r = t.Identify(t.File("b.xyz", "AB...."), 6);
  EXPECT_EQ(r.FileTypeNumber, 0);
  EXPECT_EQ(r.TypeName, "???");
  EXPECT_EQ(r.SubversionInfo, "unknown");
}

TEST(IdentifyPath, IdentifierWithoutTestsNeverMatches) {
  Tables t;
  std::int16_t any = t.Type("ANY", 0);
  t.Identifier(any, {});
  EXPECT_EQ(t.Identify(t.File("a", "abc"), 3).FileTypeNumber, 0);
}

TEST(IdentifyPath, FastSkipsTypesThatAreNotExtracted) {
  Tables t;
  std::int16_t text = t.Type("TEXT", 4);
  t.Identifier(text, {{0, "ab"}});
  std::string path = t.File("a", "abcdef");
  EXPECT_EQ(t.Identify(path, 6).FileTypeNumber, text);
  Identification r = t.Identify(path, 6, true);
  EXPECT_EQ(r.FileTypeNumber, 0);
  EXPECT_EQ(r.TypeName, "???");
  EXPECT_EQ(r.SubversionInfo, "unknown");
}

TEST(IdentifyPath, ReadOnlyAndHiddenFilesKeepTheirAttributes) {
  Tables t;
  std::int16_t zip = t.Type("ZIP", 0);
  t.Identifier(zip, {{0, "PK"}});
  std::string path = t.File(".hidden.zip", "PK....");
  chmod(path.c_str(), 0444);
  int before = GetDosAttributes(path);
  EXPECT_EQ(before & 0x03, 0x03);
  EXPECT_EQ(t.Identify(path, 6).FileTypeNumber, zip);
  EXPECT_EQ(GetDosAttributes(path), before);
  chmod(path.c_str(), 0644);
}

// A DOS program whose header and image end at 32, with 100 bytes behind.
std::string SmallExecutable() {
  std::string exe(64, '\0');
  exe[0] = 'M';
  exe[1] = 'Z';
  exe[2] = 0x20;  // 32 bytes in the last page
  exe[4] = 1;     // one page
  exe[8] = 2;     // header of 32 bytes
  return exe + std::string(100, 'x');
}

TEST(IdentifyPath, ExecutableLayoutForTheReport) {
  Tables t;
  std::string exe = SmallExecutable();
  ExecutableLayout layout = t.Identify(t.File("p.exe", exe), exe.size()).CurrentLayout;
  EXPECT_TRUE(layout.Executable);
  EXPECT_EQ(layout.HeaderSize, 32);
  EXPECT_EQ(layout.ImageEnd, 32);
  EXPECT_FALSE(t.Identify(t.File("p.txt", std::string(100, 'x')), 100).CurrentLayout.Executable);
}

}  // namespace
}  // namespace tav

#include "run/found_file_list.h"
#include "run/termination.h"
#include "platform/break_signals.h"
#include "run/break_keys.h"
#include "store/record_file.h"

namespace tav {
namespace {

TEST(IdentifyFile, AFileNotOpenedHasNoLayoutOfThePreviousFile) {
  Tables t;
  std::string exe = SmallExecutable();
  t.File("p.exe", exe);
  FoundFileRecord record;
  record.Directory = t.dir.path;
  record.Name = "p.exe";
  record.Size = static_cast<std::int32_t>(exe.size());
  record.HostSize = static_cast<std::int64_t>(exe.size());
  record.Attributes = 0x20;
  std::vector<FoundFileRecord> records{record};
  // A path longer than a text holds is used whole; this one does not open.
  record.Directory = "/" + std::string(250, 'd') + "/";
  record.Name = "long.exe";
  records.push_back(record);
  // The records are read from the list file, as the search leaves it.
  FoundFileList found;
  found.FoundFileListName = t.dir.path + "/list.$FC";
  ASSERT_TRUE(WriteRecordFile(found.FoundFileListName, kFoundFileRecordSize, 2, [&](std::int32_t n, std::uint8_t* bytes) {
    EncodeFoundFileRecord(records[static_cast<std::size_t>(n - 1)], bytes);
  }));
  found.FoundFileListHandle = OpenRecordFile(found.FoundFileListName);
  ASSERT_GT(found.FoundFileListHandle, 0);
  found.FoundFileCount = 2;

  Identification first = IdentifyFile(t.loaded, found, 1, false);
  EXPECT_EQ(first.FileTypeNumber, 0);
  EXPECT_TRUE(first.CurrentLayout.Executable);
  Identification second = IdentifyFile(t.loaded, found, 2, false);
  EXPECT_EQ(second.FileTypeNumber, 0);
  EXPECT_FALSE(second.CurrentLayout.Executable);

  CloseRecordFile(found.FoundFileListHandle);
}

TEST(IdentifyFileDeathTest, BreakEndsTheRunBeforeTheNextFile) {
  EXPECT_EXIT(
      {
        InstallEditionHooks({.End = [](tav::Run&, int code, const std::string_view*) { std::exit(code); }});
        FoundFileList found;
        found.FoundFileCount = 1;
        InstallBreakHooks();
        PressBreakKeyForTests();
        IdentifyFile(LoadedConfiguration(), found, 1, false);
      },
      ::testing::ExitedWithCode(77), "");
  EXPECT_EQ(IdentifyFile(LoadedConfiguration(), FoundFileList(), 1, false).FileTypeNumber, -1);  // beyond the list: no break check, no file
}

}  // namespace
}  // namespace tav
