// Runs of self-extracting archives: archives built by mktrosk, and hostile
// or damaged ones put together by hand.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "testing/program_run.h"
#include "testing/trosk_archive.h"

namespace tavtest {
namespace {

// Random-looking but repeatable member data.
std::string Bytes(std::size_t size, unsigned seed) {
  std::string out(size, '\0');
  // The arithmetic is unsigned, so it wraps modulo 2^32 with defined results and the same seed
  // gives the same bytes in every run. Bits 16 to 23 are used because the low bits of such a
  // generator repeat after short periods. With seed 1 the first state is 1103527590, or 16838
  // (0x41C6) after the shift, so the first byte is 0xC6.
  for (std::size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    out[i] = static_cast<char>(seed >> 16);
  }
  return out;
}

// Builds an archive with mktrosk from files written into source.
std::string BuildArchive(const ScratchDirectory& scratch, const std::map<std::string, std::string>& files,
                         const std::string& archiveName = "setup") {
  std::string source = scratch.File("source");
  // The result is ignored, so a source directory that already exists is simply used again; members
  // come from the names passed to mktrosk, not from a listing of it.
  mkdir(source.c_str(), 0755);
  ProgramCall call;
  call.program = "mktrosk";
  call.arguments.push_back(scratch.File(archiveName));
  // A std::map is walked in key order, so members are stored sorted by name, whatever order the
  // caller writes them in. The expected questions and messages in the tests below depend on that
  // order.
  for (auto& [name, data] : files) {
    WriteFile(source + "/" + name, data);
    call.arguments.push_back(source + "/" + name);
  }
  RunResult built = RunProgram(call);
  // A function that returns a value cannot use ASSERT_EQ, so after a failed build the path is
  // still returned and the caller's own checks fail as well.
  EXPECT_EQ(built.exitCode, 0) << built.out;
  return scratch.File(archiveName);
}

std::string MakeDirectory(const ScratchDirectory& scratch, const std::string& name) {
  std::string path = scratch.File(name);
  // This makes one level, so a nested name such as "work/A" needs "work" to be made first.
  mkdir(path.c_str(), 0755);
  return path;
}

// A run that shows the banner and nothing else and writes nothing.
void ExpectBannerOnlyRun(const std::string& program, int exitCode) {
  ScratchDirectory run;
  RunResult r = RunArchive(program, run.path);
  EXPECT_EQ(r.exitCode, exitCode);
  EXPECT_TRUE(StartsWithBanner(r.out)) << r.out;
  // The expected text is cut from the run's own output, so this shows that nothing follows the
  // banner, while the check above shows that the output begins with one.
  EXPECT_EQ(r.out, BannerOnly(r.out));
  EXPECT_TRUE(ListDirectory(run.path).empty());
}

mode_t ModeOf(const std::string& path) {
  struct stat st;
  // lstat describes a symbolic link itself and not its target, which is how the link test tells a
  // link that was kept from one replaced by a file.
  lstat(path.c_str(), &st);
  return st.st_mode;
}

TEST(UntroskRun, RoundTripOfEveryByteTimeAndAttribute) {
  ScratchDirectory scratch;
  std::string source = MakeDirectory(scratch, "source");
  struct Member {
    std::string name;
    std::size_t size;
    std::time_t when;
    bool readOnlyFlag;
  };
  const Member members[] = {
      {"empty", 0, LocalTime(1980, 1, 1, 0, 0, 0), false},
      {"one.txt", 1, LocalTime(1999, 12, 31, 23, 59, 58), false},
      {"block.bin", 32000, LocalTime(2001, 2, 3, 4, 5, 7), false},  // odd second: DOS keeps 6
      {"two.bin", 64000, LocalTime(2010, 7, 15, 12, 30, 0), false},
      {"Mixed.Dat", 70001, LocalTime(2024, 2, 29, 8, 0, 2), false},
      {"locked.txt", 100, LocalTime(2020, 5, 5, 5, 5, 4), true},
  };
  ProgramCall build;
  build.program = "mktrosk";
  build.arguments.push_back(scratch.File("setup"));
  // The index doubles as the seed of the member's data, so contents swapped between members would
  // show up. The loop over the results finds the same seed again as &m - members.
  for (std::size_t i = 0; i < std::size(members); ++i) {
    std::string path = source + "/" + members[i].name;
    WriteFile(path, Bytes(members[i].size, static_cast<unsigned>(i)));
    // The time is set after the write, which would otherwise refresh it, and the write comes
    // before the chmod, because an ordinary user cannot open a 0444 file for writing.
    SetModificationTime(path, members[i].when);
    if (members[i].readOnlyFlag) chmod(path.c_str(), 0444);
    build.arguments.push_back(path);
  }
  ASSERT_EQ(RunProgram(build).exitCode, 0);

  std::string out = MakeDirectory(scratch, "out");
  RunResult r = RunArchive(scratch.File("setup"), out);
  EXPECT_EQ(r.exitCode, 0);
  // The extractor comes out first under the name UNTROSK although it was not passed to mktrosk;
  // the members follow in argument order with their names in upper case.
  std::string expected = BannerOnly(r.out) + WritingText("UNTROSK");
  for (const Member& m : members) {
    std::string upper = m.name;
    // toupper is undefined for negative values other than EOF, hence the step through unsigned
    // char.
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    expected += WritingText(upper);
    std::string path = out + "/" + upper;
    EXPECT_EQ(ReadFile(path), Bytes(m.size, static_cast<unsigned>(&m - members))) << upper;
    // Stored times have a resolution of two seconds and round down: 4:05:07 for block.bin comes
    // back as 4:05:06, while even seconds are unchanged.
    EXPECT_EQ(ModificationTime(path), m.when - (m.when % 2)) << upper;
    // For writable files the owner's bit alone is compared, since the group and other bits can
    // depend on the umask. A read-only member must have lost all three write bits, which the next
    // check covers.
    EXPECT_EQ(ModeOf(path) & 0200, m.readOnlyFlag ? 0u : 0200u) << upper;
    if (m.readOnlyFlag) {
      EXPECT_EQ(ModeOf(path) & 0222, 0u);
    }
  }
  EXPECT_TRUE(StartsWithBanner(r.out)) << r.out;
  EXPECT_EQ(r.out, expected);  // no line end after the last member
  EXPECT_EQ(ReadFile(out + "/UNTROSK"), ExtractorBytes());
  // The extra entry is UNTROSK; a leftover temporary file would make the count too high.
  EXPECT_EQ(ListDirectory(out).size(), std::size(members) + 1);
}

TEST(UntroskRun, AnswersToTheOverwriteQuestion) {
  struct Case {
    const char* input;
    bool aReplaced, bReplaced, cWritten;
    std::vector<std::string> asked;
    bool quitFlag = false;  // the run ends at the first question
  };
  // Answers are used up one line per question, and the first character decides in either case, so
  // "yes" counts as y. An empty or unknown answer skips the file: with "\r\nyes\n" A.TXT stays and
  // B.TXT is replaced. C.TXT does not exist beforehand, so no question is expected for it.
  const Case cases[] = {
      {"n\ny\n", false, true, true, {"A.TXT", "B.TXT"}},
      {"Y\nN\n", true, false, true, {"A.TXT", "B.TXT"}},
      {"a\n", true, true, true, {"A.TXT"}},  // no question after A
      {"q\n", false, false, false, {"A.TXT"}, true},
      {"Q\ny\n", false, false, false, {"A.TXT"}, true},
      {"", false, false, true, {"A.TXT", "B.TXT"}},  // end of input: skip
      {"\nx\n", false, false, true, {"A.TXT", "B.TXT"}},
      {"\r\nyes\n", false, true, true, {"A.TXT", "B.TXT"}},
  };
  ScratchDirectory scratch;
  std::string archive = BuildArchive(scratch, {{"a.txt", "new a"}, {"b.txt", "new b"}, {"c.txt", "new c"}});
  // The date lies far from the members' own times, which are those of the source files just
  // written, so a changed time proves a replacement and an equal one proves the file was left
  // alone.
  const std::time_t old = LocalTime(1995, 1, 1, 10, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    ScratchDirectory run;
    for (const char* name : {"A.TXT", "B.TXT"}) {
      WriteFile(run.File(name), "old");
      chmod(run.File(name).c_str(), 0640);
      SetModificationTime(run.File(name), old);
    }
    RunResult r = RunArchive(archive, run.path, c.input);
    EXPECT_EQ(r.exitCode, 0);
    std::string expected = BannerOnly(r.out) + WritingText("UNTROSK");
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) {
      // The list holds std::string, so find compares the characters of the name and not the
      // pointers.
      bool askedFlag = std::find(c.asked.begin(), c.asked.end(), name) != c.asked.end();
      expected += WritingText(name);
      if (askedFlag) expected += QuestionText(name);
      // After q the output stops right behind the question for A.TXT, so no text for B.TXT or
      // C.TXT may be expected.
      if (c.quitFlag) break;
    }
    EXPECT_EQ(r.out, expected);
    for (auto [name, replaced] : {std::pair{"A.TXT", c.aReplaced}, std::pair{"B.TXT", c.bReplaced}}) {
      if (replaced) {
        EXPECT_EQ(ReadFile(run.File(name)), std::string("new ") + static_cast<char>(tolower(name[0])));
        EXPECT_NE(ModificationTime(run.File(name)), old);
      } else {
        EXPECT_EQ(ReadFile(run.File(name)), "old") << name;
        EXPECT_EQ(ModificationTime(run.File(name)), old) << name;
        EXPECT_EQ(ModeOf(run.File(name)) & 0777, 0640u) << name;
      }
    }
    EXPECT_EQ(FileExists(run.File("C.TXT")), c.cWritten);
    if (c.cWritten) {
      EXPECT_EQ(ReadFile(run.File("C.TXT")), "new c");
    }
    // This holds after q too, because the extractor is written before the first question is asked.
    EXPECT_EQ(ReadFile(run.File("UNTROSK")), ExtractorBytes());
  }
}

TEST(UntroskRun, ExtractorAloneEndsWithCodeThree) { ExpectBannerOnlyRun(BuiltProgram("untrosk"), 3); }

TEST(UntroskRun, DamagedTrailerEndsWithCodeThreeAndWritesNothing) {
  ScratchDirectory scratch;
  std::string archive = BuildArchive(scratch, {{"a.txt", "aaa"}, {"b.txt", "bbb"}});
  const std::string good = ReadFile(archive);
  // fromEnd counts back from the end of the archive, 1 being the last byte. The signature fills
  // the last three bytes, and the member count lies before it with its low byte first: adding 1 at
  // offset 5 raises the count by 1, and at offset 4 by 256.
  struct Case {
    const char* what;
    std::size_t fromEnd;
    char delta;
  };
  const Case cases[] = {
      {"last signature byte", 1, 1}, {"middle signature byte", 2, 1}, {"first signature byte", 3, 1},
      {"count one higher", 5, 1},    {"count one lower", 5, -1},      {"count's high byte", 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts again from the intact archive, so exactly one byte is wrong at a time.
    std::string bytes = good;
    bytes[bytes.size() - c.fromEnd] = static_cast<char>(bytes[bytes.size() - c.fromEnd] + c.delta);
    WriteProgram(scratch.File("damaged"), bytes);
    ExpectBannerOnlyRun(scratch.File("damaged"), 3);
  }
}

TEST(UntroskRun, NoMembersShowsOnlyTheBanner) {
  ScratchDirectory scratch;
  // An empty but well-formed directory is a valid archive and ends with 0, unlike the bare
  // extractor, which ends with 3. UNTROSK is not written either, as it is not listed as a member.
  WriteProgram(scratch.File("none"), ExtractorBytes() + HandDirectory({}));
  ExpectBannerOnlyRun(scratch.File("none"), 0);
}

TEST(UntroskRun, HostileNamesWriteNothingOutsideAndKeepTheDataInStep) {
  ScratchDirectory scratch;
  // The extractor's own bytes are the data of a hostile first member.
  HandMember first{"../X", ExtractorBytes()};
  std::vector<HandMember> members = {first,
                                     {"/ETC/X", "etc"},
                                     {"A/B", "a/b"},
                                     {"A\\B", "a\\b"},
                                     {".", "dot"},
                                     {"..", "dotdot"},
                                     {"", "nameless"},
                                     {"ABCDEFGHIJKL", "long", 0x20, 0, 0, 13},
                                     {std::string("E\x1B[2J", 5), "escape"},
                                     {"C:X", "drive"},
                                     {"OK.TXT", "still in step"}};
  WriteProgram(scratch.File("hostile"), HandArchive(members));
  std::string work = MakeDirectory(scratch, "work");
  // The directory A has to exist, or a member named "A/B" would have nowhere to land and the check
  // that A stays empty would prove nothing.
  MakeDirectory(scratch, "work/A");
  RunResult r = RunArchive(scratch.File("hostile"), work);
  EXPECT_EQ(r.exitCode, 0);
  // A "../X" that was followed from work would appear here as X.
  EXPECT_EQ(ListDirectory(scratch.path), (std::vector<std::string>{"hostile", "work"}));
  // Backslash and colon are ordinary characters in file names on this host, so "A\B" or "C:X"
  // would show up in this listing if they were written. OK.TXT comes last, and its contents are
  // right only if the data of every refused member was passed over by its exact length.
  EXPECT_EQ(ListDirectory(work), (std::vector<std::string>{"A", "OK.TXT"}));
  EXPECT_TRUE(ListDirectory(work + "/A").empty());
  EXPECT_FALSE(FileExists("/ETC/X"));
  EXPECT_EQ(ReadFile(work + "/OK.TXT"), "still in step");
  // The names appear as they are displayed, with the escape character of the stored name turned
  // into a question mark.
  for (const char* shown : {"../X", "/ETC/X", "A/B", "A\\B", ".", "..", "", "ABCDEFGHIJKL", "E?[2J", "C:X"}) {
    std::string line = std::string("\rNot written: ") + shown + " (no plain file name)\n";
    EXPECT_NE(r.out.find(WritingText(shown) + line), std::string::npos) << shown;
  }
  EXPECT_EQ(r.out.find('\x1B'), std::string::npos);
}

TEST(UntroskRun, SymbolicLinksAreReplacedNeverFollowed) {
  struct Case {
    const char* input;
    bool replacedFlag;
  };
  // The links are met in the order DANGLE, DIR, LINK, which is the sorted order of the archive, so
  // "a" is given at DANGLE.TXT and covers the other two.
  const Case cases[] = {{"y\ny\ny\n", true}, {"a\n", true}, {"n\nn\nn\n", false}};
  ScratchDirectory scratch;
  std::string archive =
      BuildArchive(scratch, {{"link.txt", "member link"}, {"dangle.txt", "member dangle"}, {"dir.txt", "member dir"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    ScratchDirectory run;
    std::string outside = MakeDirectory(run, "outside");
    std::string work = MakeDirectory(run, "work");
    WriteFile(outside + "/target.txt", "keep");
    // A relative target is resolved from the directory that holds the link, so "../outside" leads
    // from work to its sibling. Following DANGLE.TXT would create new.txt there, and following
    // LINK.TXT would change target.txt; the checks after the run look for both.
    symlink("../outside/target.txt", (work + "/LINK.TXT").c_str());
    symlink("../outside/new.txt", (work + "/DANGLE.TXT").c_str());
    symlink("../outside", (work + "/DIR.TXT").c_str());
    RunResult r = RunArchive(archive, work, c.input);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ListDirectory(outside), std::vector<std::string>{"target.txt"});
    EXPECT_EQ(ReadFile(outside + "/target.txt"), "keep");
    for (auto [name, data] : {std::pair{"LINK.TXT", "member link"}, std::pair{"DANGLE.TXT", "member dangle"},
                              std::pair{"DIR.TXT", "member dir"}}) {
      std::string path = work + "/" + name;
      if (c.replacedFlag) {
        EXPECT_TRUE(S_ISREG(ModeOf(path))) << name;
        EXPECT_EQ(ReadFile(path), data);
      } else {
        EXPECT_TRUE(S_ISLNK(ModeOf(path))) << name;
      }
      // A question is expected for all three links, except that after "a" it appears for
      // DANGLE.TXT alone.
      EXPECT_EQ(r.out.find(QuestionText(name)) != std::string::npos, std::string(c.input) != "a\n" ||
                                                                          std::string(name) == "DANGLE.TXT")
          << name;
    }
    EXPECT_EQ(ListDirectory(work), (std::vector<std::string>{"DANGLE.TXT", "DIR.TXT", "LINK.TXT", "UNTROSK"}));
  }
}

TEST(UntroskRun, MemberThatCannotBeWrittenIsReportedAndTheNextFollows) {
  ScratchDirectory scratch;
  std::string archive =
      BuildArchive(scratch, {{"d.txt", "member d"}, {"e.txt", "member e"}, {"r.txt", "member r"}});
  ScratchDirectory run;
  MakeDirectory(run, "D.TXT");
  WriteFile(run.File("R.TXT"), "read-only");
  chmod(run.File("R.TXT").c_str(), 0444);
  // One answer is enough: D.TXT fails without a question and E.TXT is new, so the y goes to R.TXT.
  RunResult r = RunArchive(archive, run.path, "y\n");
  EXPECT_EQ(r.exitCode, 0);
  // A directory is not asked about; a read-only file is, and stays as it was.
  EXPECT_EQ(r.out, BannerOnly(r.out) + WritingText("UNTROSK") + WritingText("D.TXT") +
                       "\rNot written: D.TXT (DOS error 5)\n" + WritingText("E.TXT") + WritingText("R.TXT") +
                       QuestionText("R.TXT") + "\rNot written: R.TXT (DOS error 5)\n");
  EXPECT_EQ(ReadFile(run.File("E.TXT")), "member e");
  EXPECT_EQ(ReadFile(run.File("R.TXT")), "read-only");
  EXPECT_EQ(ListDirectory(run.path), (std::vector<std::string>{"D.TXT", "E.TXT", "R.TXT", "UNTROSK"}));
}

// A file size limit stands in for a full disk: with SIGXFSZ ignored (which
// the extractor inherits), writes beyond it fail as on a full disk.
RunResult RunWithFileSizeLimit(const std::string& archive, const std::string& directory, const std::string& input,
                               rlim_t limit) {
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit low = old;
  // Lowering just the soft limit lets the process raise it again afterwards without privileges; a
  // lowered hard limit could not be undone by an ordinary user.
  low.rlim_cur = limit;
  // The signal is ignored before the limit drops and restored after the limit is back, so the test
  // process itself is not exposed to the default action, which would end it.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &low);
  RunResult r = RunArchive(archive, directory, input);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  return r;
}

TEST(UntroskRun, WriteFailureLeavesNoPieceAndKeepsTheOldFile) {
  ScratchDirectory scratch;
  std::vector<HandMember> members = {{"NEW.BIN", Bytes(70000, 1)}, {"OLD.BIN", Bytes(70000, 2)}, {"AFTER.TXT", "after"}};
  // The extractor is no member of its own here: its bytes lead the data of
  // the first one, which is then too large to write.
  members[0].data = ExtractorBytes() + members[0].data;
  WriteProgram(scratch.File("full"), HandArchive(members));
  ScratchDirectory run;
  WriteFile(run.File("OLD.BIN"), "old");
  // At 50000 bytes both members of 70000 bytes or more fail and AFTER.TXT fits. The single y
  // answers the question for OLD.BIN.
  RunResult r = RunWithFileSizeLimit(scratch.File("full"), run.path, "y\n", 50000);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, BannerOnly(r.out) + WritingText("NEW.BIN") + "\rNot written: NEW.BIN (DOS error 101)\n" +
                       WritingText("OLD.BIN") + QuestionText("OLD.BIN") + "\rNot written: OLD.BIN (DOS error 101)\n" +
                       WritingText("AFTER.TXT"));
  EXPECT_EQ(ListDirectory(run.path), (std::vector<std::string>{"AFTER.TXT", "OLD.BIN"}));
  // The old contents survive although the answer was y, so a replacement may not touch the
  // existing file before the new data is completely written.
  EXPECT_EQ(ReadFile(run.File("OLD.BIN")), "old");
  EXPECT_EQ(ReadFile(run.File("AFTER.TXT")), "after");
}

TEST(UntroskRun, StoredNamesAreWrittenInUpperCaseExactly) {
  ScratchDirectory scratch;
  // The extractor must come first, since its bytes open the archive and make it a program that can
  // be run.
  std::vector<HandMember> members = {ExtractorMember(), {"lower.txt", "lower"}, {"MiXeD", "mixed"}};
  WriteProgram(scratch.File("cases"), HandArchive(members));
  ScratchDirectory run;
  WriteFile(run.File("lower.txt"), "other file");  // another name on this host: not asked about
  RunResult r = RunArchive(scratch.File("cases"), run.path);
  EXPECT_EQ(r.out, BannerOnly(r.out) + WritingText("UNTROSK") + WritingText("LOWER.TXT") + WritingText("MIXED"));
  EXPECT_EQ(ReadFile(run.File("LOWER.TXT")), "lower");
  EXPECT_EQ(ReadFile(run.File("lower.txt")), "other file");
  EXPECT_EQ(ReadFile(run.File("MIXED")), "mixed");
}

TEST(UntroskRun, AttributeBytesChangeOnlyTheWritePermission) {
  struct Case {
    std::uint8_t attributes;
    bool readOnlyFlag;
  };
  // Bit 0x01 alone decides: 0x27 contains it and gives a read-only file, while 0x20 and 0x06 do
  // not and leave the file writable.
  const Case cases[] = {{0x00, false}, {0x20, false}, {0x06, false}, {0x01, true}, {0x27, true}};
  ScratchDirectory scratch;
  std::vector<HandMember> members = {ExtractorMember()};
  for (const Case& c : cases) {
    HandMember m;
    // The number is written in decimal, so 0x27 becomes ATTR39; the names are already in upper
    // case and can be looked up unchanged after the run.
    m.name = "ATTR" + std::to_string(c.attributes);
    m.data = "x";
    m.attributes = c.attributes;
    members.push_back(m);
  }
  WriteProgram(scratch.File("attributes"), HandArchive(members));
  ScratchDirectory run;
  ASSERT_EQ(RunArchive(scratch.File("attributes"), run.path).exitCode, 0);
  for (const Case& c : cases) {
    struct stat st;
    ASSERT_EQ(lstat(run.File("ATTR" + std::to_string(c.attributes)).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The cast makes a failure print a number, as a uint8_t would be printed as a character.
    EXPECT_EQ((st.st_mode & 0222) == 0, c.readOnlyFlag) << int(c.attributes);
    EXPECT_NE(st.st_mode & 0400, 0u);
  }
}

}  // namespace
}  // namespace tavtest
