#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <vector>

#include "store/byte_scrambler.h"
#include "store/compiled_configuration.h"
#include "store/record_file.h"
#include "store/string_store.h"
#include "testing/in_directory.h"

namespace tav {
namespace {

using tavtest::InDirectory;
using tavtest::UnitScratch;
using tavtest::UserConfigurationScratch;

struct TypeEntry {
  const char* name;
  std::uint8_t identifiers;
};

// A hand-made configuration: the check records as given, one string per
// type name, and type and identifier records that point at them.
struct HandMade {
  std::string directory;  // ends with '/'
  std::uint8_t typesVersion = 170;
  std::int16_t identifiersVersion = 170;
  const char* checkText = "TAV";
  std::vector<TypeEntry> types;
  int identifierRecords = 1;
  std::int32_t claimedTypes = -1;        // header count written over the real one
  std::int32_t claimedIdentifiers = -1;

  void Write(const std::string& stem = "TAV") const {
    int strings = CreateStringStore(Text(directory + stem + ".ECS"), Text(kStoreTitle));
    AddString(strings, Text(checkText), false);
    AddString(strings, "*", false);

    CreateRecordFile(Text(directory + stem + ".ECX"), kIdentifierRecordSize);
    int ids = OpenRecordFile(Text(directory + stem + ".ECX"));
    std::uint8_t record[kIdentifierRecordSize];
    BuildIdentifiersCheckRecord(1, record);
    little_endian::PutWord(record + 64, identifiersVersion);
    WriteRecord(ids, 0, record);
    for (int k = 1; k <= identifierRecords; ++k) {
      IdentifierRecord x;
      x.TestCount = 1;
      x.FileTypeNumber = 1;
      x.DescriptionNumber = static_cast<std::int16_t>(k);
      EncodeIdentifierRecord(x, record);
      WriteRecord(ids, k, record);
    }
    SetRecordCountAndClose(ids, claimedIdentifiers >= 0 ? claimedIdentifiers : identifierRecords);

    CreateRecordFile(Text(directory + stem + ".ECR"), kFileTypeRecordSize);
    int typesHandle = OpenRecordFile(Text(directory + stem + ".ECR"));
    BuildTypesCheckRecord(record);
    record[0] = typesVersion;
    WriteRecord(typesHandle, 0, record);
    int k = 0;
    for (const TypeEntry& t : types) {
      FileTypeRecord r;
      r.IdentifierTotal = t.identifiers;
      r.NameNumber = AddString(strings, t.name, true);
      EncodeFileTypeRecord(r, record);
      WriteRecord(typesHandle, ++k, record);
    }
    SetRecordCountAndClose(typesHandle, claimedTypes >= 0 ? claimedTypes : k);
    SaveStringStore(strings, kStoreKey, kStoreStep);
  }
};

// user is the user's configuration directory; the loads are made in
// another directory, work, which is never looked in.
struct LoaderTest : ::testing::Test {
  UnitScratch work;
  UserConfigurationScratch user;
  UnitScratch program;
  ConfigurationFileNameSet names;
  CountedString<255> base;
  LoadedConfiguration loaded;
  void SetUp() override {
    InitRecordFiles();
    base = program.path + "tav";
  }
  void TearDown() override { CloseConfiguration(loaded); }
  void Load() {
    InDirectory in(work.path);
    LoadConfiguration(loaded, names, base);
  }
};

TEST_F(LoaderTest, NothingFound) {
  Load();
  EXPECT_EQ(loaded.StringsHandle, -1);
  EXPECT_EQ(loaded.TypesHandle, -1);
  EXPECT_EQ(loaded.IdentifiersHandle, -1);
  EXPECT_EQ(loaded.FileTypeCount, 0);
  EXPECT_EQ(loaded.IdentifierCount, 0);
  EXPECT_FALSE(ConfigurationLoaded(loaded));
}

TEST_F(LoaderTest, ChecksOfEachFile) {
  struct Case {
    const char* what;
    std::uint8_t typesVersion;
    std::int16_t identifiersVersion;
    const char* checkText;
    bool types, identifiers, strings;
  };
  const Case cases[] = {
      {"all valid", 170, 170, "TAV", true, true, true},
      {"types 169", 169, 170, "TAV", false, true, true},
      {"types 171", 171, 170, "TAV", true, true, true},
      {"types 255, read unsigned", 255, 170, "TAV", true, true, true},
      {"identifiers 169", 170, 169, "TAV", true, false, true},
      {"identifiers 171", 170, 171, "TAV", true, true, true},
      {"identifiers 0x8000, read signed", 170, static_cast<std::int16_t>(0x8000), "TAV", true, false, true},
      {"string 1 not TAV", 170, 170, "TAX", true, true, false},
      {"string 1 in lower case", 170, 170, "tav", true, true, false},
  };
  for (const Case& c : cases) {
    HandMade m;
    m.directory = program.path;
    m.typesVersion = c.typesVersion;
    m.identifiersVersion = c.identifiersVersion;
    m.checkText = c.checkText;
    m.types = {{"ZIP", 1}};
    m.Write();
    Load();
    EXPECT_EQ(loaded.TypesHandle > 0, c.types) << c.what;
    EXPECT_EQ(loaded.IdentifiersHandle > 0, c.identifiers) << c.what;
    EXPECT_EQ(loaded.StringsHandle > 0, c.strings) << c.what;
    EXPECT_EQ(loaded.FileTypeCount, c.types ? 1 : 0) << c.what;
    EXPECT_EQ(loaded.IdentifierCount, c.identifiers ? 1 : 0) << c.what;
    EXPECT_EQ(ConfigurationLoaded(loaded), c.types && c.identifiers && c.strings) << c.what;
    CloseConfiguration(loaded);
    EXPECT_FALSE(ConfigurationLoaded(loaded)) << c.what;
    // Refused files leave no slot behind.
    for (int h = 1; h < kRecordFileSlots; ++h) EXPECT_FALSE(RecordFileTable[h].OpenFlag) << c.what;
    for (const StringStoreSlot& s : StringStoreTable) EXPECT_FALSE(s.OpenFlag) << c.what;
  }
}

TEST_F(LoaderTest, TablesHoldTheRecords) {
  HandMade m;
  m.directory = program.path;
  m.types = {{"ZIP archive", 1}, {"LHA", 3}};
  m.identifierRecords = 4;
  m.Write();
  Load();
  ASSERT_EQ(loaded.FileTypeCount, 2);
  ASSERT_EQ(loaded.IdentifierCount, 4);
  EXPECT_EQ(GetString(loaded.StringsHandle, loaded.FileTypeTable[0].NameNumber), "ZIP archive");
  EXPECT_EQ(loaded.FileTypeTable[1].IdentifierTotal, 3);
  EXPECT_EQ(GetString(loaded.StringsHandle, loaded.FileTypeTable[1].NameNumber), "LHA");
  EXPECT_EQ(loaded.IdentifierTable[3].DescriptionNumber, 4);
  EXPECT_EQ(loaded.IdentifierTable[3].FileTypeNumber, 1);
  EXPECT_EQ(GetString(loaded.StringsHandle, 2), "*");
}

// What is worked out from the tables once is worked out again after each
// load and close, whatever the tables then hold.
TEST_F(LoaderTest, EachLoadAndCloseDropsWhatWasWorkedOut) {
  HandMade m;
  m.directory = program.path;
  m.types = {{"ZIP archive", 1}};
  m.identifierRecords = 1;
  m.Write();
  Load();
  ASSERT_TRUE(ConfigurationLoaded(loaded));
  loaded.WorkedOut = std::make_unique<WorkedOutTables>();
  Load();
  EXPECT_EQ(loaded.WorkedOut, nullptr);
  loaded.WorkedOut = std::make_unique<WorkedOutTables>();
  CloseConfiguration(loaded);
  EXPECT_EQ(loaded.WorkedOut, nullptr);
}

TEST_F(LoaderTest, UserDirectoryDecidedByTheIdentifierFile) {
  HandMade there;
  there.directory = program.path;
  there.types = {{"PROGRAM DIR", 1}};
  there.Write();
  HandMade here = there;
  here.directory = user.path;
  here.types = {{"USER DIR", 1}};
  here.Write();
  // What lies in the current directory is never read.
  HandMade planted = there;
  planted.directory = work.path;
  planted.types = {{"PLANTED", 1}};
  planted.Write();

  Load();
  ASSERT_GT(loaded.StringsHandle, 0);
  ASSERT_EQ(loaded.FileTypeCount, 1);
  EXPECT_EQ(GetString(loaded.StringsHandle, loaded.FileTypeTable[0].NameNumber), "USER DIR");
  CloseConfiguration(loaded);

  // With only the identifier file here, the other two are looked for here
  // as well, and not found.
  std::remove((user / "TAV.ECR").c_str());
  std::remove((user / "TAV.ECS").c_str());
  Load();
  EXPECT_GT(loaded.IdentifiersHandle, 0);
  EXPECT_EQ(loaded.TypesHandle, -1);
  EXPECT_EQ(loaded.StringsHandle, -1);
  CloseConfiguration(loaded);

  // Without it, the program's directory is taken, even with the other two
  // here; names are found whatever their case.
  there.Write();
  here.Write();
  std::remove((user / "TAV.ECX").c_str());
  std::rename((program / "TAV.ECS").c_str(), (program / "tav.ecs").c_str());
  Load();
  ASSERT_GT(loaded.StringsHandle, 0);
  ASSERT_EQ(loaded.FileTypeCount, 1);
  EXPECT_EQ(GetString(loaded.StringsHandle, loaded.FileTypeTable[0].NameNumber), "PROGRAM DIR");
  CloseConfiguration(loaded);

  // A source alone in the user's directory keeps the loader there, so that
  // what it compiles there is what the next run loads.
  tavtest::WriteBytes(user / "TAV.DAT", "; mine\n");
  Load();
  EXPECT_EQ(loaded.IdentifiersHandle, -1);
  ASSERT_GT(loaded.StringsHandle, 0);
  ASSERT_EQ(loaded.FileTypeCount, 1);
  EXPECT_EQ(GetString(loaded.StringsHandle, loaded.FileTypeTable[0].NameNumber), "USER DIR");
  CloseConfiguration(loaded);

  // A name with a directory part stands as it is, relative to the current
  // directory.
  names.Strings = "./TAV.ECS";
  names.Types = "./TAV.ECR";
  names.Identifiers = "./TAV.ECX";
  Load();
  ASSERT_GT(loaded.StringsHandle, 0);
  ASSERT_EQ(loaded.FileTypeCount, 1);
  EXPECT_EQ(GetString(loaded.StringsHandle, loaded.FileTypeTable[0].NameNumber), "PLANTED");
}

TEST_F(LoaderTest, NamesFromTheCommandLine) {
  HandMade m;
  m.directory = program.path;
  m.types = {{"MINE", 1}};
  m.Write("mine");
  names.Strings = "mine.ECS";
  names.Types = "mine.ECR";
  names.Identifiers = "mine.ECX";
  Load();
  ASSERT_EQ(loaded.FileTypeCount, 1);
  EXPECT_EQ(GetString(loaded.StringsHandle, loaded.FileTypeTable[0].NameNumber), "MINE");
  CloseConfiguration(loaded);
  // A name that is a whole path stands for itself.
  names.Identifiers = Text(program.path) + "mine.ECX";
  names.Types = Text(program.path) + "mine.ECR";
  Load();
  EXPECT_GT(loaded.IdentifiersHandle, 0);
  EXPECT_GT(loaded.TypesHandle, 0);
}

TEST_F(LoaderTest, ClaimsBeyondTheRoomAreNotLoaded) {
  HandMade m;
  m.directory = program.path;
  m.types = {{"A", 1}};
  m.identifierRecords = 2;
  m.claimedTypes = 5000;
  m.claimedIdentifiers = 5000;
  m.Write();
  Load();
  EXPECT_EQ(loaded.FileTypeCount, kMaxFileTypes);
  EXPECT_EQ(loaded.IdentifierCount, kMaxIdentifiers);
  EXPECT_EQ(loaded.IdentifierTable[1].DescriptionNumber, 2);

  // A count that is negative in its low 16 bits loads nothing.
  CloseConfiguration(loaded);
  m.claimedTypes = 0x8000;
  m.Write();
  Load();
  EXPECT_GT(loaded.TypesHandle, 0);
  EXPECT_EQ(loaded.FileTypeCount, 0);
}

TEST_F(LoaderTest, WrongRecordSizeIsRefused) {
  HandMade m;
  m.directory = program.path;
  m.types = {{"A", 1}};
  m.Write();
  // A types file with the identifier file's record size.
  CreateRecordFile(Text(program / "TAV.ECR"), 68);
  int h = OpenRecordFile(Text(program / "TAV.ECR"));
  std::uint8_t record[kIdentifierRecordSize] = {170};
  WriteRecord(h, 0, record);
  CloseRecordFile(h);
  Load();
  EXPECT_EQ(loaded.TypesHandle, -1);
  EXPECT_GT(loaded.IdentifiersHandle, 0);
}

TEST_F(LoaderTest, LargeRecordSizeIsRefusedWithoutOverrun) {
  HandMade m;
  m.directory = program.path;
  m.types = {{"A", 1}};
  m.Write();
  // Files that claim records far larger than the check record: record 0
  // must not be read into the room of a 68-byte record.
  for (const char* name : {"TAV.ECX", "TAV.ECR"}) {
    m.Write();
    CreateRecordFile(Text(program / name), 4000);
    int h = OpenRecordFile(Text(program / name));
    std::vector<std::uint8_t> record(4000, 0);
    record[0] = 170;
    little_endian::PutWord(record.data() + 64, 170);
    WriteRecord(h, 0, record.data());
    CloseRecordFile(h);
    Load();
    EXPECT_EQ(std::string(name) == "TAV.ECX" ? loaded.IdentifiersHandle : loaded.TypesHandle, -1) << name;
    CloseConfiguration(loaded);
  }
}

std::string Listing(const std::vector<TypeEntry>& types, UnitScratch& dir) {
  HandMade m;
  m.directory = dir.path;
  m.types = types;
  m.Write();
  int typesHandle = OpenRecordFile(Text(dir / "TAV.ECR"));
  int strings = OpenStringStore(Text(dir / "TAV.ECS"), kStoreKey, kStoreStep);
  ::testing::internal::CaptureStdout();
  ShowConfiguration(typesHandle, strings);
  std::string out = ::testing::internal::GetCapturedStdout();
  CloseRecordFile(typesHandle);
  FreeStringStore(strings);
  return out;
}

TEST_F(LoaderTest, ListingFormat) {
  std::string three = Listing({{"ZIP archive", 1}, {"LHA", 3}, {"ARJ", 1}}, program);
  EXPECT_EQ(three, " 1.ZIP archive      3*LHA              3.ARJ             \n\n");
  EXPECT_EQ(three.find('\n'), 57u);

  auto entry = [](const char* number, const std::string& name) {
    return number + name + std::string(16 - name.size(), ' ');
  };
  std::string four = Listing({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 2}}, program);
  EXPECT_EQ(four, entry(" 1.", "A") + entry(" 2.", "B") + entry(" 3.", "C") + entry(" 2*", "D") + "\n\n");
  std::string five = Listing({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}, {"a name of over 16 chars", 1}}, program);
  EXPECT_EQ(five, entry(" 1.", "A") + entry(" 2.", "B") + entry(" 3.", "C") + entry(" 4.", "D") + "\n" +
                      " 5.a name of over 1\n\n");
  EXPECT_EQ(Listing({}, program), "\n\n");

  ::testing::internal::CaptureStdout();
  ShowConfiguration(-1, 1);
  ShowConfiguration(1, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace tav

// The tables are taken from the arena's zero-filled room without being
// written, so a record's default must be all zero bytes.
TEST(ConfigurationTables, DefaultRecordsAreZeroBytes) {
  auto allZero = [](const auto& record) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    return std::all_of(bytes, bytes + sizeof record, [](unsigned char b) { return b == 0; });
  };
  alignas(tav::FileTypeRecord) unsigned char typeRoom[sizeof(tav::FileTypeRecord)];
  alignas(tav::IdentifierRecord) unsigned char identifierRoom[sizeof(tav::IdentifierRecord)];
  std::fill(std::begin(typeRoom), std::end(typeRoom), 0);
  std::fill(std::begin(identifierRoom), std::end(identifierRoom), 0);
  EXPECT_TRUE(allZero(*new (typeRoom) tav::FileTypeRecord()));
  EXPECT_TRUE(allZero(*new (identifierRoom) tav::IdentifierRecord()));
  EXPECT_EQ(tav::FileTypeTableRoom()[tav::kMaxFileTypes - 1].ProgramNumber, 0);
  EXPECT_EQ(tav::IdentifierTableRoom()[tav::kMaxIdentifiers - 1].TestCount, 0);
}
