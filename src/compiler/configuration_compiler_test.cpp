// The compiler against the small fixture configuration, record by record
// and string by string, and its results for missing, unreadable and empty
// sources.
#include "compiler/configuration_compiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/byte_scrambler.h"
#include "store/compiled_configuration.h"
#include "store/record_file.h"
#include "store/string_store.h"
#include "testing/in_directory.h"

namespace tav {
namespace {

using tavtest::InDirectory;
using tavtest::ReadBytes;
using tavtest::UnitScratch;
using tavtest::UserConfigurationScratch;
using tavtest::WriteBytes;

// The fixture is copied into a scratch directory before a compile, because the compiler writes its
// output next to the source it finds.
const std::string kFixture = std::string(TAV_SOURCE_DIR) + "/tests/fixtures/small_config/TAV.DAT";

// user is the user's configuration directory, where the source is
// looked for first; the runs are made in another directory, work.
struct CompilerTest : ::testing::Test {
  UnitScratch work;
  UserConfigurationScratch user;
  // Stands for the directory of the installed program. The compiler turns to it when the user's
  // directory holds no source.
  UnitScratch program;
  ConfigurationFileNameSet names;
  // Loops that load one result after another close it at the end of a round, before the next
  // compile rewrites the same files.
  LoadedConfiguration loaded;
  // What the last Compile call wrote to standard output; the next call replaces it.
  std::string out;

  void SetUp() override { InitRecordFiles(); }
  // Also runs after tests that loaded nothing and after loops that have closed the configuration
  // themselves.
  void TearDown() override { CloseConfiguration(loaded); }
  // Returns the compiler's result code and leaves its output in out. The path ends in a program
  // name, "tav", since the compiler expects the program's base path and not a bare directory.
  int Compile(bool verbose = true) {
    InDirectory in(work.path);
    ::testing::internal::CaptureStdout();
    int result = CompileConfiguration(names, Text(program.path + "tav"), verbose);
    out = ::testing::internal::GetCapturedStdout();
    return result;
  }
  // Uses the same names and base path as Compile, so the loader searches where the compiler has
  // just written.
  void Load() {
    InDirectory in(work.path);
    LoadConfiguration(loaded, names, Text(program.path + "tav"));
  }
};

// Takes numbers so that zero bytes survive; a string built from a plain literal would stop at the
// first one.
std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// The position in the list is the string's number, so the test pins the order in which the
// compiler adds strings. FixtureRecordByRecord relies on these same numbers.
TEST_F(CompilerTest, FixtureStringByString) {
  WriteBytes(user / "TAV.DAT", ReadBytes(kFixture));
  ASSERT_EQ(Compile(), 0);
  Load();
  ASSERT_GT(loaded.StringsHandle, 0);
  // A marker byte, then a code byte that also tells how many blanks followed: #UNP with one blank
  // gives 0x0E, without any 0x0D.
  const std::string unp = B({0x7F, 0x0E}), ofn = B({0x7F, 0x05});
  // In the identifier section a line's description is added before its patterns; name, program,
  // alternative, templates and extension follow once the block has proved valid. A string already
  // present is not added again, which is why later records point back to earlier numbers.
  const std::vector<std::string> strings = {
      "\x08\x08\x08(MSG 1.60) TAV 1.70\x1A",
      "TAV",
      "*",
      "zip " + B({0xFF, 0x09, 0x02, 0x05, 0x05}),  // 3: ZIP's description, then its pattern
      "PK\x03\x04",
      "",  // 5: the description of the line that ends a section
      "ZIP archive",
      "UNZIP",
      "PKUNZIP",
      unp + "-o " + B({0x7F, 0x06}) + B({0xFF, 0x09, 0x01, 0x08, 0x00}),  // 9
      unp + "-o " + ofn,
      unp + "-u " + ofn,  // 11: replace, from a continued line, and replace with paths
      unp + "-t " + ofn,
      unp + "-p " + ofn,
      unp + "-l " + ofn,
      ".ZIP",  // 15
      "lh " + B({0xFF, 0x05, 0x40}),
      "-lh",
      "lz",
      "-lz",
      "lh5",  // 20
      "-lh5",
      "LHA",  // the name, and as the program too
      unp + "x " + ofn,
      unp + "t " + ofn,
      unp + "p " + ofn,  // 25
      unp + "l " + ofn,  // LHA's listing, and ARJ's
      "arj",
      "\x60\xEA",
      "ARJ",
      ".ARJ",  // 30
      "bad",   // the dropped blocks' strings stay
      "BAD",
      "last",
      "L",
  };
  // Handles count from 1 and the table from 0. The count is compared as well, since the loop below
  // would not notice surplus strings at the end.
  ASSERT_EQ(StringStoreTable[loaded.StringsHandle - 1].Count, static_cast<int>(strings.size()));
  for (std::size_t i = 0; i < strings.size(); ++i)
    EXPECT_EQ(GetString(loaded.StringsHandle, static_cast<std::int16_t>(i)).Str(), strings[i]) << "string " << i;
}

TEST_F(CompilerTest, FixtureRecordByRecord) {
  WriteBytes(user / "TAV.DAT", ReadBytes(kFixture));
  ASSERT_EQ(Compile(), 0);
  Load();
  ASSERT_EQ(loaded.FileTypeCount, 3);
  ASSERT_EQ(loaded.IdentifierCount, 5);

  // Expected values of one type record. Apart from flags and total, the numbers are string numbers
  // as listed in FixtureStringByString.
  struct Type {
    std::uint8_t flags, total;
    std::vector<std::int16_t> templates;
    std::int16_t program, alternative, name, extension;
  };
  // ZIP has a line for each template, and its two equal replace templates share string 11. LHA's
  // flag 0x20 copies its first template, 23, into the first four places. ARJ's flag 0x04 puts "*",
  // string 2, everywhere but in the listing. String 5 is the empty string: no alternative program,
  // or no extension.
  const Type types[] = {
      {0x00, 1, {9, 10, 11, 11, 12, 13, 14}, 7, 8, 6, 15},
      {0x20, 3, {23, 23, 23, 23, 24, 25, 26}, 22, 5, 22, 5},
      {0x04, 1, {2, 2, 2, 2, 2, 2, 26}, 29, 5, 29, 30},
  };
  for (int k = 0; k < 3; ++k) {
    const FileTypeRecord& r = loaded.FileTypeTable[k];
    const Type& t = types[k];
    EXPECT_EQ(r.TypeFlags, t.flags) << k;
    EXPECT_EQ(r.IdentifierTotal, t.total) << k;
    EXPECT_EQ(std::vector<std::int16_t>(r.TemplateNumbers, r.TemplateNumbers + 7), t.templates) << k;
    EXPECT_EQ(r.ProgramNumber, t.program) << k;
    EXPECT_EQ(r.AltProgramNumber, t.alternative) << k;
    EXPECT_EQ(r.NameNumber, t.name) << k;
    EXPECT_EQ(r.ExtensionNumber, t.extension) << k;
  }

  // Expected values of one identifier record. type counts from 1 in the order in which types are
  // kept; description and pattern are string numbers.
  struct Identifier {
    std::int16_t type, description;
    std::int32_t position;
    std::int16_t limit;
    std::uint8_t base;
    std::int16_t pattern;
  };
  // The three identifiers in the middle belong to type 2, matching LHA's total of 3. The fourth
  // one covers a negative position together with a scan limit and another base.
  const Identifier identifiers[] = {
      {1, 3, 0, 0, 0, 4}, {2, 16, 2, 0, 0, 17}, {2, 18, 2, 0, 0, 19}, {2, 20, -22, 1000, 2, 21}, {3, 27, 0, 0, 0, 28},
  };
  for (int k = 0; k < 5; ++k) {
    const IdentifierRecord& x = loaded.IdentifierTable[k];
    const Identifier& e = identifiers[k];
    EXPECT_EQ(x.TestCount, 1) << k;
    EXPECT_EQ(x.FileTypeNumber, e.type) << k;
    EXPECT_EQ(x.DescriptionNumber, e.description) << k;
    EXPECT_EQ(x.Tests[0].Position, e.position) << k;
    EXPECT_EQ(x.Tests[0].ScanLimit, e.limit) << k;
    EXPECT_EQ(x.Tests[0].PositionBase, e.base) << k;
    EXPECT_EQ(x.Tests[0].PatternNumber, e.pattern) << k;
  }

  // Record 0 of both files, and the dropped blocks' records cut away.
  std::string ecx = ReadBytes(user / "TAV.ECX");
  std::string ecr = ReadBytes(user / "TAV.ECR");
  // A head of 31 bytes, then record 0 and the counted records: 1 + 5 identifiers of 68 bytes, 1 +
  // 3 types of 24 bytes. Records written for a dropped block would make the file longer if the
  // count did not cut them off.
  EXPECT_EQ(ecx.size(), 31u + 6 * 68);
  EXPECT_EQ(ecr.size(), 31u + 4 * 24);
  // The check records are compared whole, so a stray byte between the expected values fails the
  // test too.
  std::string ecx0(68, '\0');
  ecx0[8] = 1;
  ecx0[64] = static_cast<char>(170);
  EXPECT_EQ(ecx.substr(31, 68), ecx0);
  std::string ecr0(24, '\0');
  ecr0[0] = static_cast<char>(170);
  ecr0[16] = ecr0[17] = ecr0[20] = ecr0[21] = static_cast<char>(0xFF);
  EXPECT_EQ(ecr.substr(31, 24), ecr0);
}

TEST_F(CompilerTest, FixtureOutput) {
  WriteBytes(user / "TAV.DAT", ReadBytes(kFixture));
  ASSERT_EQ(Compile(), 0);
  // Progress for each of the 43 logical lines, the dropped block after the
  // empty line reported at the end of that block, two line ends, listing.
  std::string progress;
  for (int n = 1; n <= 38; ++n) progress += "\rTAV.DAT: " + std::to_string(n) + std::string(10, ' ');
  progress += " error ocurred near line 38\n";
  for (int n = 39; n <= 43; ++n) progress += "\rTAV.DAT: " + std::to_string(n) + std::string(10, ' ');
  progress += "\n\n";
  progress += " 1.ZIP archive      3*LHA              3.ARJ             \n\n";
  EXPECT_EQ(out, progress);

  // A quiet run still shows progress; it leaves out the error lines and the listing.
  ASSERT_EQ(Compile(false), 0);
  EXPECT_EQ(out.find("error"), std::string::npos);
  // Twelve characters: the ten spaces that close the last progress text and the two line ends. A
  // listing would come after them.
  EXPECT_EQ(out.substr(out.size() - 12), std::string(10, ' ') + "\n\n");  // no listing
}

TEST_F(CompilerTest, SourceBesideTheProgramAndOutputsNextToIt) {
  // Written in small letters although the default name is in capitals: finding the source must not
  // depend on case.
  WriteBytes(program / "tav.dat", ReadBytes(kFixture));
  ASSERT_EQ(Compile(false), 0);
  EXPECT_TRUE(std::ifstream(program / "TAV.ECS").good());
  EXPECT_TRUE(std::ifstream(program / "TAV.ECR").good());
  EXPECT_TRUE(std::ifstream(program / "TAV.ECX").good());
  // The program's scratch directory can be written to, so the compiler has no cause to fall back
  // on the user's directory.
  EXPECT_FALSE(std::ifstream(user / "TAV.ECS").good());
}

TEST_F(CompilerTest, NoSourceWritesNothing) {
  // Having no source counts as success, so the result alone cannot tell this case from a real
  // compile; the empty output and the absent files do.
  EXPECT_EQ(Compile(), 0);
  EXPECT_EQ(out, "");
  EXPECT_FALSE(std::ifstream(user / "TAV.ECS").good());
  EXPECT_FALSE(std::ifstream(program / "TAV.ECS").good());
}

TEST_F(CompilerTest, SourceThatCannotBeOpened) {
  // Root reads whatever the permission bits say; a directory of that name
  // exists and still cannot be opened as a file.
  ASSERT_TRUE(std::filesystem::create_directory(user / "TAV.DAT"));
  // The directory satisfies the search for a source, so the compiler does not go on to the
  // program's directory. Opening fails before any output file is created.
  EXPECT_EQ(Compile(), 5);
  EXPECT_FALSE(std::ifstream(user / "TAV.ECS").good());
}

TEST_F(CompilerTest, NothingCompiled) {
  struct Case {
    const char* what;
    std::string source;
  };
  // In the first case the template line is the last line of the source and therefore reads as
  // empty. The block has one identifier but meets the end of the source, and is dropped.
  const Case cases[] = {
      {"the only block is dropped", "ZIP\nunzip\n0\n#80#75\n#UNP #OFN\n"},
      {"empty file", ""},
      {"comments only", "; nothing\n; here\n"},
  };
  for (const Case& c : cases) {
    WriteBytes(user / "TAV.DAT", c.source);
    EXPECT_EQ(Compile(), 6) << c.what;
    // All three files are still written, both record files with count 0.
    Load();
    EXPECT_GT(loaded.StringsHandle, 0) << c.what;
    EXPECT_GT(loaded.TypesHandle, 0) << c.what;
    EXPECT_GT(loaded.IdentifiersHandle, 0) << c.what;
    EXPECT_EQ(RecordCount(loaded.TypesHandle), 0) << c.what;
    EXPECT_EQ(RecordCount(loaded.IdentifiersHandle), 0) << c.what;
    // The next case compiles over the same three files.
    CloseConfiguration(loaded);
  }
}

// Blocks are written as the language reads them; each case's source ends
// with a comment line so that the last block is complete.
struct BlockCase {
  const char* what;
  std::string source;
  // Expected number of types; with 0 the fields below are not looked at.
  int types;
  std::vector<std::string> templates;  // of the last type, as compiled
  std::string extension;
  // Number of test words of each identifier, in the order of the lines.
  std::vector<int> testCounts;  // of the identifiers
};

TEST_F(CompilerTest, BlockShapes) {
  const std::string u = B({0x7F, 0x0D});   // "#UNP" without blanks
  const std::string u1 = B({0x7F, 0x0E});  // with one
  // The flags decide how many lines follow the identifiers. With 0 there are seven templates, or
  // four when the first holds @OWR, since it then also fills places 1 to 3; with 4 or 8 at most
  // the listing template is read. A line that starts with a period ends the identifiers and is
  // itself the extension, stored in capitals.
  const BlockCase cases[] = {
      {"four lines after an extraction template with @OWR",
       "Z\nz\n0\n#1\n#UNP @OWR(-o)\nt\nv\nl\n.z\n;\n", 1,
       {u1 + B({0xFF, 0x19, 2, '-', 'o', 0}), u1 + B({0xFF, 0x19, 2, '-', 'o', 0}),
        u1 + B({0xFF, 0x19, 2, '-', 'o', 0}), u1 + B({0xFF, 0x19, 2, '-', 'o', 0}), "t", "v", "l"},
       ".Z",
       {1}},
      {"seven lines after one without",
       "Z\nz\n0\n#1\n#UNP\na\nb\nc\nt\nv\nl\n*\n;\n", 1, {u, "a", "b", "c", "t", "v", "l"}, "", {1}},
      {"a not-extracted type without a listing template",
       "Z\nz\n8\n#1\n.z\n;\n", 1, {"*", "*", "*", "*", "*", "*", "*"}, ".Z", {1}},
      {"a line without keywords is an identifier line",
       "Z\nz\n4\n#1\nARJ x @FIL()\n#UNP\n.z\n;\n", 1, {"*", "*", "*", "*", "*", "*", u}, ".Z", {1, 3}},
      {"the extension line at the very end",
       "Z\nz\n8\n#1\n.z\n", 0, {}, "", {}},
      {"more than seven test words", "Z\nz\n8\n#1 #2 #3 #4 #5 #6 #7 #8\n.z\n;\n", 1,
       {"*", "*", "*", "*", "*", "*", "*"}, ".Z", {7}},
      {"a space and a comment make an empty line that ends the section",
       "Z\nz\n8\n#1\n#2 #3\n ; tail\n;\n", 1, {"*", "*", "*", "*", "*", "*", "*"}, "", {1, 2}},
  };
  for (const BlockCase& c : cases) {
    WriteBytes(user / "TAV.DAT", c.source);
    // The result is not checked, because the case without any type returns 6 and the others 0.
    Compile(false);
    Load();
    // Must stop the test on a mismatch, as the count is used as an index below.
    ASSERT_EQ(loaded.FileTypeCount, c.types) << c.what;
    if (c.types == 0) {
      CloseConfiguration(loaded);
      continue;
    }
    const FileTypeRecord& r = loaded.FileTypeTable[c.types - 1];
    for (int a = 0; a < 7; ++a)
      EXPECT_EQ(GetString(loaded.StringsHandle, r.TemplateNumbers[a]).Str(), c.templates[static_cast<std::size_t>(a)])
          << c.what << " template " << a;
    EXPECT_EQ(GetString(loaded.StringsHandle, r.ExtensionNumber).Str(), c.extension) << c.what;
    ASSERT_EQ(loaded.IdentifierCount, static_cast<int>(c.testCounts.size())) << c.what;
    for (std::size_t k = 0; k < c.testCounts.size(); ++k)
      EXPECT_EQ(loaded.IdentifierTable[k].TestCount, c.testCounts[k]) << c.what << " identifier " << k + 1;
    CloseConfiguration(loaded);
  }
}

TEST_F(CompilerTest, DescriptionsKeepTheirLastArgumentBytes) {
  // Compiled descriptions may end in bytes that are blanks as text (0x20,
  // 0x00, 0xFF); they are argument bytes and stay.
  struct Case {
    const char* description;
    std::string compiled;
  } cases[] = {
      {"@CHR(32)", B({0xFF, 0x05, 0x20})},
      {"n @POS(-1)", "n " + B({0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"@POS()", B({0xFF, 0x01, 0x00, 0x00, 0x00, 0x00})},
  };
  for (const Case& c : cases) {
    // The text behind ";==" is the description. The "*" line ends the identifiers and, with flag
    // 8, also serves as the extension; the closing comment keeps the block from touching the end
    // of the source.
    WriteBytes(user / "TAV.DAT", std::string("Z\nz\n8\n#1 ;== ") + c.description + "\n*\n;\n");
    ASSERT_EQ(Compile(false), 0) << c.description;
    Load();
    ASSERT_EQ(loaded.IdentifierCount, 1) << c.description;
    EXPECT_EQ(GetString(loaded.StringsHandle, loaded.IdentifierTable[0].DescriptionNumber).Str(), c.compiled) << c.description;
    CloseConfiguration(loaded);
  }
}

TEST_F(CompilerTest, SameNameSharesOneString) {
  // The "*" that ends the first block's identifiers is taken as its extension too, so the second
  // ZIP starts a new block.
  WriteBytes(user / "TAV.DAT", "ZIP\nunzip\n8\n#1\n*\nZIP\npkunzip\n8\n#2\n*\n;\n");
  ASSERT_EQ(Compile(false), 0);
  Load();
  ASSERT_EQ(loaded.FileTypeCount, 2);
  EXPECT_EQ(loaded.FileTypeTable[0].NameNumber, loaded.FileTypeTable[1].NameNumber);
  EXPECT_NE(loaded.FileTypeTable[0].ProgramNumber, loaded.FileTypeTable[1].ProgramNumber);
  // The second block's identifier is numbered with the count of types kept so far plus one.
  EXPECT_EQ(loaded.IdentifierTable[1].FileTypeNumber, 2);
}

TEST_F(CompilerTest, ConfigurationFileNamesFromTheCommandLine) {
  names.Source = "mine.DAT";
  names.Strings = "mine.ECS";
  names.Types = "mine.ECR";
  names.Identifiers = "mine.ECX";
  // The file's name differs in case from names.Source, while the progress line must show the name
  // as it was given.
  WriteBytes(user / "MINE.DAT", ReadBytes(kFixture));
  ASSERT_EQ(Compile(false), 0);
  EXPECT_EQ(out.substr(0, 12), "\rmine.DAT: 1");
  Load();
  EXPECT_EQ(loaded.FileTypeCount, 3);
}

// The loader's table holds 1024 identifiers: the compiler writes no more.
// Case: identifier lines per block; the blocks that fit are kept, each one
// past the table's room is dropped and named.
TEST_F(CompilerTest, IdentifierTableFullDropsTheBlock) {
  // Blocks of 1000, 30 and 24 lines: the second would reach 1030 and is dropped, the count stays
  // at 1000, and the third fills the table to exactly 1024. In the last case 32 blocks of 1024
  // make 32768 identifiers, one more than a signed 16-bit count can hold.
  struct Case {
    std::vector<int> blocks;
    int types;
    int identifiers;
    std::vector<int> dropped;  // block numbers, from 1
  } cases[] = {
      {{1024, 1}, 1, 1024, {2}},
      {{1000, 30, 24}, 2, 1024, {2}},
      {std::vector<int>(32, 1024), 1, 1024, {2, 3, 31, 32}},
  };
  for (const Case& c : cases) {
    std::string source;
    for (std::size_t b = 1; b <= c.blocks.size(); ++b) {
      source += "T" + std::to_string(b) + "\np" + std::to_string(b) + "\n8\n";
      // All lines of a block repeat one pattern, so the string store has plenty of room and the
      // identifier table is the limit that is met.
      for (int i = 0; i < c.blocks[b - 1]; ++i) source += "#" + std::to_string(b % 200 + 1) + "\n";
      source += "*\n";
    }
    source += ";\n";
    WriteBytes(user / "TAV.DAT", source);
    // Dropped blocks do not change the result as long as something was compiled.
    ASSERT_EQ(Compile(), 0) << c.blocks.size();
    for (int b : c.dropped)
      EXPECT_NE(out.find(" identifier table full: block T" + std::to_string(b) + " dropped\n"), std::string::npos)
          << b << " of " << c.blocks.size();
    // A block dropped for lack of room gets its own message in place of the general one.
    EXPECT_EQ(out.find(" error ocurred"), std::string::npos);
    Load();
    ASSERT_GT(loaded.IdentifiersHandle, 0) << c.blocks.size();
    EXPECT_EQ(RecordCount(loaded.IdentifiersHandle), c.identifiers);
    EXPECT_EQ(loaded.FileTypeCount, c.types);
    // The last identifier must belong to the last type kept: a dropped block leaves no gap in the
    // numbering.
    EXPECT_EQ(loaded.IdentifierTable[loaded.IdentifierCount - 1].FileTypeNumber, c.types);
    CloseConfiguration(loaded);
  }
}

TEST_F(CompilerTest, FullStoreDropsTheBlock) {
  // 16000 strings: "TAV", "*", the header, and one description per line.
  std::string source = "Big\nbig\n8\n";
  // The descriptions all differ, so each needs a place of its own. They are added even for lines
  // beyond the 1024 identifiers a block can keep, which is how one block can fill the store.
  for (int i = 0; i < 16100; ++i) source += "#1 ;==d" + std::to_string(i) + "\n";
  // The second block starts with a clean mark for missing room but finds the store still full,
  // because the strings of a dropped block stay. Hence nothing is compiled at all.
  source += "*\nSmall\nsmall\n8\n#1\n*\n;\n";
  WriteBytes(user / "TAV.DAT", source);
  EXPECT_EQ(Compile(), 6);
  EXPECT_NE(out.find(" error ocurred near line "), std::string::npos);
  Load();
  EXPECT_EQ(StringStoreTable[loaded.StringsHandle - 1].Count, kStringStoreRoom);
  EXPECT_EQ(loaded.FileTypeCount, 0);
}

}  // namespace
}  // namespace tav
