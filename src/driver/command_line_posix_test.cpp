/*
 * Tests the command line from its text to the finished options. Cases that need a whole parse go
 * through the two Parse helpers, which return the usage answer, the options and the configuration
 * names together; others call JoinCommandTail, TakeLongOptions and StripExtension directly. The
 * helpers use ParseCommandText, not ParseCommandLine, so a usage case comes back as a value and
 * does not end the test process.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

struct Parsed {
  bool usage;
  RunOptions o;
  ConfigurationFileNameSet names;
};

// Goes through the join, as real arguments do, so blanks inside an argument arrive protected; the
// join's answer about the length is not looked at.
Parsed Parse(const std::vector<std::string>& arguments) {
  std::string tail;
  JoinCommandTail(arguments, tail);
  Parsed p;
  p.usage = ParseCommandText(tail, p.o, p.names);
  return p;
}

// Takes the line as finished command text, so each space in it parts words.
Parsed Parse(const char* line) {
  Parsed p;
  p.usage = ParseCommandText(line, p.o, p.names);
  return p;
}

// Without an archive, C or H in either case avoids the usage answer; U names a configuration but
// still needs an archive.
TEST(CommandLineTest, UsageCases) {
  struct Case {
    const char* line;
    bool usage;
  } cases[] = {
      {"", true},        {"     ", true}, {"-u", true}, {"-uNAME", true}, {"-c", false},
      {"-h", false},     {"-C", false},   {"-Cmine", false}, {"a.zip", false}, {"-x", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.line).usage, c.usage) << c.line;
}

TEST(CommandLineTest, ArchiveAlone) {
  Parsed p = Parse("a.zip");
  EXPECT_EQ(p.o.ArchiveList, "A.ZIP,");
  EXPECT_EQ(p.o.OptionText, "-I");
  EXPECT_EQ(p.o.FileMasks, "*");
  EXPECT_EQ(p.o.IdentifyOnlyFlag, 1);
}

TEST(CommandLineTest, WordsAreSortedIntoArchivesOptionsAndMasks) {
  Parsed p = Parse("a.zip b.arj -x t1.doc");
  EXPECT_EQ(p.o.ArchiveList, "A.ZIP,B.ARJ,");
  EXPECT_EQ(p.o.OptionText, "-x ");
  EXPECT_EQ(p.o.FileMasks, "T1.DOC ");
  EXPECT_EQ(p.o.ActionCode, 0);
  EXPECT_EQ(p.o.IdentifyOnlyFlag, 0);

  // An option between two masks does not start a new list. P without R or O gives 2 * 0 + 1 = 1.
  p = Parse("a.zip -x f1 -p f2");
  EXPECT_EQ(p.o.FileMasks, "F1 F2 ");
  EXPECT_EQ(p.o.ActionCode, 1);

  p = Parse("a.zip,b.zip");
  EXPECT_EQ(p.o.ArchiveList, "A.ZIP,B.ZIP,");

  p = Parse("a.zip -x f1 b.zip");  // no archive after the first option
  EXPECT_EQ(p.o.ArchiveList, "A.ZIP,");
  EXPECT_EQ(p.o.FileMasks, "F1 B.ZIP ");

  p = Parse("a.zip\tb.zip");  // tabs do not separate words
  EXPECT_EQ(p.o.ArchiveList, "A.ZIP\tB.ZIP,");
}

// Replacing counts 2 and paths 1, so -r -p is 3 and -o is 2, while -e after -r takes the 2 away
// again. An action from 4 up outlasts words that name none: -t -r stays 4, but -t -l moves on to
// 6.
TEST(CommandLineTest, ActionCodes) {
  struct Case {
    const char* line;
    int action;
  } cases[] = {
      {"a.zip -r -p", 3}, {"a.zip -t -r", 4}, {"a.zip -l -t", 4}, {"a.zip -t -l", 6},
      {"a.zip -q", 0},    {"a.zip -o", 2},    {"a.zip -s", 5},    {"a.zip -d -x", 5},
      {"a.zip -v", 6},    {"a.zip -p", 1},    {"a.zip -r -e", 0}, {"a.zip -i -t", 4},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.line).o.ActionCode, c.action) << c.line;
  Parsed p = Parse("a.zip -q");
  EXPECT_EQ(p.o.QuietFlag, 1);
  EXPECT_EQ(p.o.IdentifyOnlyFlag, 0);
}

// The subversion flag starts at 1 from kTavOptionRules. A sign changes it only after one of the
// letters TSDVLEXIOR: -d- -I+ goes from 1 to 0 and back to 1, while the signs in -Q- and -F- leave
// it alone.
TEST(CommandLineTest, SubversionAndQuietSwitches) {
  struct Case {
    const char* line;
    int subversions, quiet, quieter;
  } cases[] = {
      {"a.zip -d-", 0, 0, 0}, {"a.zip -X-", 0, 0, 0}, {"a.zip -d- -I+", 1, 0, 0},
      {"a.zip -x- -M", 1, 0, 0}, {"a.zip -x- -Q-", 0, 1, 0}, {"a.zip -Q+", 1, 1, 1},
      {"a.zip -F-", 1, 0, 0},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.line);
    EXPECT_EQ(p.o.SubversionsFlag, c.subversions) << c.line;
    EXPECT_EQ(p.o.QuietFlag, c.quiet) << c.line;
    EXPECT_EQ(p.o.QuieterFlag, c.quieter) << c.line;
  }
}

TEST(CommandLineTest, ConfigurationNames) {
  for (const char* line : {"-Cmine", "-C=mine"}) {
    Parsed p = Parse(line);
    EXPECT_EQ(p.o.ForceCompileFlag, 1);
    EXPECT_EQ(p.names.Source, "mine.DAT");
    EXPECT_EQ(p.names.Strings, "mine.ECS");
    EXPECT_EQ(p.names.Types, "mine.ECR");
    EXPECT_EQ(p.names.Identifiers, "mine.ECX");
  }
  Parsed p = Parse("a.zip -Uother");
  EXPECT_EQ(p.o.ForceCompileFlag, 0);
  EXPECT_EQ(p.names.Identifiers, "other.ECX");
  // U without a name leaves the default names in place.
  p = Parse("a.zip -U");
  EXPECT_EQ(p.names.Source, "TAV.DAT");
}

// Z and 5 are not among the edition's letters. A lone switch character has no letter to look up,
// so it sets no flag and keeps the action of the word before it.
TEST(CommandLineTest, UnknownLettersAndLoneSwitch) {
  EXPECT_EQ(Parse("a.zip -Z").o.UnknownOptionFlag, 1);
  EXPECT_EQ(Parse("a.zip -5").o.UnknownOptionFlag, 1);
  Parsed p = Parse("a.zip -");
  EXPECT_EQ(p.o.UnknownOptionFlag, 0);
  EXPECT_EQ(p.o.ActionCode, 0);
  EXPECT_EQ(Parse("a.zip -t -").o.ActionCode, 4);
}

TEST(CommandLineTest, PasswordAndOutputPath) {
  EXPECT_EQ(Parse("a.zip -W").o.OutputPath, "");
  EXPECT_EQ(Parse("a.zip -GSecret").o.Password, "Secret");
  EXPECT_EQ(Parse("a.zip -G=Secret").o.Password, "Secret");
  EXPECT_EQ(Parse("a.zip -W=/Out/Dir").o.OutputPath, "/Out/Dir");
}

TEST(CommandLineTest, BlanksInsideArguments) {
  Parsed p = Parse(std::vector<std::string>{"My Archive.zip", "-x", "a b.txt", "-Gpass word", "-W/my dir"});
  // Protected in the lists, so that they match only a blank.
  EXPECT_EQ(p.o.ArchiveList, "MY\x01" "ARCHIVE.ZIP,");
  // The literal above is split after \x01 because a hex escape takes in every hex digit that
  // follows, and the A of ARCHIVE is one.
  EXPECT_EQ(RestoreBlanks(p.o.ArchiveList), "MY ARCHIVE.ZIP,");
  EXPECT_EQ(RestoreBlanks(p.o.TypedArchiveList), "My Archive.zip,");
  EXPECT_EQ(RestoreBlanks(p.o.FileMasks), "A B.TXT ");
  EXPECT_EQ(p.o.Password, "pass word");
  EXPECT_EQ(p.o.OutputPath, "/my dir");
}

// No DOS sizes: thousands of archive words (a shell's "*.zip") and masks
// are each kept whole, in their order, every word a word.
TEST(CommandLineTest, AnyNumberOfArchivesAndMasks) {
  std::vector<std::string> arguments;
  std::string archives, masks;
  for (int i = 0; i < 3000; ++i) {
    arguments.push_back("archive" + std::to_string(i) + ".zip");
    archives += "ARCHIVE" + std::to_string(i) + ".ZIP,";
  }
  arguments.push_back("-x");
  for (int i = 0; i < 500; ++i) {
    arguments.push_back("member " + std::to_string(i) + ".txt");
    masks += "MEMBER\x01" + std::to_string(i) + ".TXT ";
  }
  Parsed p = Parse(arguments);
  EXPECT_EQ(p.o.ArchiveList, archives);
  // Only the size is compared, because this list keeps the typed lower case.
  EXPECT_EQ(p.o.TypedArchiveList.size(), archives.size());
  EXPECT_EQ(RestoreBlanks(p.o.FileMasks), RestoreBlanks(masks));
  EXPECT_EQ(p.o.OptionText, "-x ");
  EXPECT_EQ(p.o.ActionCode, kActionExtract);
}

// Only a single word longer than a text of the system is refused: cut, it
// would be another name, mask, path or password.
TEST(CommandLineTest, WordLengthLimit) {
  std::string tail;
  EXPECT_TRUE(JoinCommandTail({std::string(255, 'a'), std::string(255, 'b'), std::string(255, 'c')}, tail));
  // Three words of 255 and two separators make 767: the limit holds for one word, not for the
  // whole text.
  EXPECT_EQ(tail.size(), 767u);
  // The two characters of -G count too: 2 + 254 = 256, one over the limit.
  EXPECT_FALSE(JoinCommandTail({"a.zip", "-G" + std::string(254, 'p')}, tail));
  EXPECT_TRUE(JoinCommandTail({"a", "b"}, tail));
  EXPECT_EQ(tail, "a b");
}

// A dot inside a directory name or at the start of the last component begins no extension.
TEST(CommandLineTest, StripExtension) {
  EXPECT_EQ(StripExtension("/usr/bin/tav"), "/usr/bin/tav");
  EXPECT_EQ(StripExtension("/opt/tav.exe"), "/opt/tav");
  EXPECT_EQ(StripExtension("/a.b/tav"), "/a.b/tav");
  EXPECT_EQ(StripExtension("/x/.hidden"), "/x/.hidden");
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// Long options leave the command text before it is joined: they never
// count toward its 255 characters, nor become option words or masks.
TEST(CommandLineTest, LongOptionsLeaveTheCommandText) {
  LongOptionSet set;
  std::vector<std::string> rest =
      TakeLongOptions({"a.zip", "--json", "-x", "--fresh", "t1.doc", "--formats", "--bogus", "--other"}, set);
  EXPECT_EQ(rest, (std::vector<std::string>{"a.zip", "-x", "t1.doc"}));
  EXPECT_TRUE(set.JsonFlag && set.FreshFlag && set.FormatsFlag);
  EXPECT_FALSE(set.HelpFlag || set.VersionFlag);
  EXPECT_EQ(set.UnknownWord, "--bogus");  // the first one is named

  std::vector<std::string> args{"a.zip", "-x"};
  for (int i = 0; i < 40; ++i) args.push_back("--fresh");
  std::string tail;
  // TakeLongOptions resets set on each call, so the "--bogus" of the first call is gone by the
  // check at the end.
  EXPECT_TRUE(JoinCommandTail(TakeLongOptions(args, set), tail));
  EXPECT_EQ(tail, "a.zip -x");
  // A single "-" word and a password that begins with "-" stay.
  EXPECT_EQ(TakeLongOptions({"a.zip", "-", "-G--secret"}, set), (std::vector<std::string>{"a.zip", "-", "-G--secret"}));
  EXPECT_TRUE(set.UnknownWord.empty());
}

// A format list names no archive but may name its configuration.
TEST(CommandLineTest, OptionsActedOnInTheUsageCase) {
  // The word is read although the answer is usage, since ParseCommandText completes the options
  // either way.
  Parsed p = Parse("-Umine");
  EXPECT_TRUE(p.usage);
  EXPECT_EQ(p.names.Identifiers, "mine.ECX");
}

}  // namespace
}  // namespace tav
