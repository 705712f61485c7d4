// Runs of tav's main job with the test configuration tests/configs/ZIPTEST.DAT
// and Debian's unzip: archives made here with zip, scripts run by tavcmd.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "testing/program_run.h"

namespace tavtest {
namespace {

const std::vector<std::string> kBanner = {"", "TAV 1.70  the archive front end for Linux",
                                          "TAV easy util to list & unpack files.  English language edition", ""};

struct MainJob {
  ScratchDirectory dir;
  std::string work;  // where the archives lie and tav runs
  std::string bin;   // a search path directory of the tests' own programs
  std::string temp;  // TEMP of the runs: each makes its private directory in it

  MainJob() {
    work = dir.File("work");
    bin = dir.File("bin");
    mkdir(work.c_str(), 0755);
    mkdir(bin.c_str(), 0755);
    temp = dir.File("temp");
    mkdir(temp.c_str(), 0700);
    WriteFile(work + "/ZIPTEST.DAT", ReadFile(std::string(TAV_SOURCE_DIR) + "/tests/configs/ZIPTEST.DAT"));
    // Stands in for an unarchiver that destroys the archive and fails.
    WriteFile(bin + "/failzip", "#!/bin/sh\nrm -f \"$1\"\nexit 3\n");
    chmod((bin + "/failzip").c_str(), 0755);
    RunResult compiled = Tav({"-c./ziptest"});
    EXPECT_EQ(compiled.exitCode, 7) << compiled.out;
    WriteFile(work + "/t1.doc", "first document\n");
    mkdir((work + "/sub").c_str(), 0755);
    WriteFile(work + "/sub/t2.txt", "second text\n");
  }

  RunResult Run(const std::string& program, std::vector<std::string> arguments, const std::string& input = "",
                const std::string& directory = "") {
    ProgramCall call;
    call.program = program;
    call.arguments = std::move(arguments);
    call.directory = directory.empty() ? work : directory;
    call.environment["PATH"] = bin + ":/usr/bin:/bin";
    call.environment["TEMP"] = temp;
    call.environment["HOME"] = call.environment["XDG_CONFIG_HOME"] = dir.File("home");
    call.unset = {"COMSPEC", "TAVENVBLOCK"};
    call.input = input;
    return RunProgram(call);
  }
  RunResult Tav(std::vector<std::string> arguments, const std::string& directory = "") {
    // An option word of its own: runs that only identify say -i.
    arguments.push_back("-u./ziptest");
    return Run("tav", std::move(arguments), "", directory);
  }
  // A zip archive of the given members, with an archive comment when one is given.
  void Zip(const std::string& name, std::vector<std::string> members, const std::string& comment = "",
           const std::string& password = "") {
    std::vector<std::string> args{"-q"};
    if (!password.empty()) args.insert(args.end(), {"-P", password});
    if (!comment.empty()) args.push_back("-z");
    args.push_back(name);
    args.insert(args.end(), members.begin(), members.end());
    RunResult r = Run("/usr/bin/zip", args, comment.empty() ? "" : comment + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  }
  void Clear(const std::string& name) { std::remove((work + "/" + name).c_str()); }
};

// Directories of up to 60 characters each below base, made until the path
// is length characters long.
std::string DeepDirectory(std::string deep, std::size_t length) {
  while (deep.size() + 1 < length) {
    deep += "/" + std::string(std::min<std::size_t>(60, length - deep.size() - 1), 'd');
    mkdir(deep.c_str(), 0755);
  }
  return deep;
}

bool HasLine(const RunResult& r, const std::string& line) {
  auto lines = Lines(r.out);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}
bool Holds(const RunResult& r, const std::string& text) { return r.out.find(text) != std::string::npos; }

TEST(TavMainJob, IdentifiesWithReportAndSummary) {
  MainJob m;
  m.Zip("a.zip", {"t1.doc"});
  WriteFile(m.work + "/b.txt", "no archive here\n");
  RunResult r = m.Tav({"a.zip", "-i"});
  EXPECT_EQ(r.exitCode, 1);
  std::vector<std::string> expected = kBanner;
  for (const char* line : {"processing file : ", "DOS file size   : ", "file structure  : ZIP 1.0 archive", "",
                           ":-) checked 1 files, identfied 1 files"})
    expected.push_back(line);
  expected[4] += m.work + "/a.zip";
  expected[5] += std::to_string(ReadFile(m.work + "/a.zip").size());
  EXPECT_EQ(Lines(r.out), expected);

  RunResult two = m.Tav({"a.zip,b.txt", "-i-"});
  EXPECT_EQ(two.exitCode, 0);
  EXPECT_TRUE(HasLine(two, "file structure  : ZIP"));
  EXPECT_TRUE(HasLine(two, "file structure  : ???"));
  EXPECT_TRUE(HasLine(two, ":-) checked 2 files, identfied 1 files"));
  RunResult none = m.Tav({"b.txt", "-i"});
  EXPECT_TRUE(HasLine(none, "file structure  : unknown"));
  EXPECT_TRUE(HasLine(none, ":-( checked 1 files, identfied 0 files"));
  // A DOS program: header 64 bytes, image end 100, 150 bytes in all.
  WriteFile(m.work + "/p.exe", SmallDosProgram());
  RunResult program = m.Tav({"p.exe", "-i"});
  EXPECT_TRUE(HasLine(program, "EXE part sizes  : header 64 bytes, image 36 bytes, overlay 50 bytes")) << program.out;
  EXPECT_FALSE(Holds(m.Tav({"p.exe", "-i-"}), "EXE part sizes"));
  // Quiet: the reports stay, the summary goes.
  RunResult quiet = m.Tav({"a.zip", "-i", "-q"});
  EXPECT_EQ(Lines(quiet.out).size(), kBanner.size() + 4);
  EXPECT_FALSE(Holds(quiet, "checked"));
}

TEST(TavMainJob, ListViewAndTest) {
  MainJob m;
  m.Zip("a.zip", {"t1.doc", "sub/t2.txt"});
  RunResult list = m.Tav({"a.zip", "-l"});
  EXPECT_EQ(list.exitCode, 1);
  EXPECT_TRUE(Holds(list, "sub/t2.txt")) << list.out << list.err;
  EXPECT_TRUE(HasLine(list, ":-) matched 1 files, prepared 1 file listings"));
  RunResult view = m.Tav({"a.zip", "-d", "t1.doc"});
  EXPECT_TRUE(Holds(view, "first document")) << view.out << view.err;
  EXPECT_FALSE(Holds(view, "second text"));
  // The view's lines of tav's own are on standard error.
  EXPECT_TRUE(view.err.find(":-) matched 1 files, prepared 1 file views") != std::string::npos) << view.err;
  EXPECT_FALSE(Holds(view, "matched"));
  RunResult test = m.Tav({"a.zip", "-t"});
  EXPECT_TRUE(Holds(test, "No errors detected")) << test.out << test.err;
  EXPECT_TRUE(HasLine(test, ":-) matched 1 files, prepared 1 file tests"));
  // Nothing of the run is left behind: no script, no copy, no answer file.
  EXPECT_TRUE(ListDirectory(m.temp).empty());
  EXPECT_EQ(ListDirectory(m.work), (std::vector<std::string>{"ZIPTEST.DAT", "a.zip", "sub", "t1.doc", "ziptest.ECR",
                                                             "ziptest.ECS", "ziptest.ECX"}));
}

// tav's own lines and the unarchiver's come in the order they were made,
// with standard output a pipe: each report before its listing, the summary
// after the last one.
TEST(TavMainJob, LinesOfTavAndTheUnarchiverKeepTheirOrder) {
  MainJob m;
  m.Zip("a.zip", {"t1.doc"});
  m.Zip("b.zip", {"sub/t2.txt"});
  RunResult r = m.Tav({"a.zip,b.zip", "-l"});
  std::vector<std::size_t> at;
  for (const std::string& text : {"processing file : " + m.work + "/a.zip", std::string("t1.doc"),
                                  "processing file : " + m.work + "/b.zip", std::string("sub/t2.txt"),
                                  std::string(":-) matched 2 files")})
    at.push_back(r.out.find(text));
  for (std::size_t i = 0; i < at.size(); ++i) {
    EXPECT_NE(at[i], std::string::npos) << i << "\n" << r.out;
    if (i > 0) {
      EXPECT_LT(at[i - 1], at[i]) << r.out;
    }
  }
}

TEST(TavMainJob, ExtractionsReplaceAndOutputDirectory) {
  MainJob m;
  m.Zip("a.zip", {"t1.doc", "sub/t2.txt"});
  std::string out = m.dir.File("out");
  mkdir(out.c_str(), 0755);
  // Without paths, into an output directory.
  RunResult flat = m.Tav({"a.zip", "-x", "-W" + out});
  EXPECT_TRUE(HasLine(flat, ":-) matched 1 files, prepared 1 file extractions")) << flat.out << flat.err;
  EXPECT_EQ(ReadFile(out + "/t2.txt"), "second text\n");
  EXPECT_FALSE(FileExists(out + "/sub/t2.txt"));
  // With paths.
  RunResult paths = m.Tav({"a.zip", "-x", "-p", "-W" + out});
  EXPECT_EQ(ReadFile(out + "/sub/t2.txt"), "second text\n") << paths.out;
  // An existing file is kept by an extraction and replaced by a replacement.
  WriteFile(out + "/t1.doc", "changed\n");
  m.Tav({"a.zip", "-x", "-W" + out, "t1.doc"});
  EXPECT_EQ(ReadFile(out + "/t1.doc"), "changed\n");
  RunResult replace = m.Tav({"a.zip", "-r", "-W" + out, "t1.doc"});
  EXPECT_TRUE(HasLine(replace, ":-) matched 1 files, prepared 1 file replacements"));
  EXPECT_EQ(ReadFile(out + "/t1.doc"), "first document\n");
}

TEST(TavMainJob, PasswordsReachTheUnarchiverUnchanged) {
  MainJob m;
  for (const std::string password : {"secret", "a|b%c \"q\""}) {
    m.Clear("e.zip");
    m.Zip("e.zip", {"t1.doc"}, "", password);
    std::string out = m.dir.File("pw");
    mkdir(out.c_str(), 0755);
    std::remove((out + "/t1.doc").c_str());
    RunResult r = m.Tav({"e.zip", "-x", "-W" + out, "-G" + password});
    EXPECT_EQ(ReadFile(out + "/t1.doc"), "first document\n") << password << r.out << r.err;
  }
}

TEST(TavMainJob, ArchiveNamedWithBlanksAndPercent) {
  MainJob m;
  m.Zip("my 50% file.zip", {"t1.doc"});
  RunResult r = m.Tav({"my 50% file.zip", "-l"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(HasLine(r, "processing file : " + m.work + "/my 50% file.zip"));
  EXPECT_TRUE(Holds(r, "t1.doc")) << r.out << r.err;
  EXPECT_TRUE(HasLine(r, ":-) matched 1 files, prepared 1 file listings"));
}

TEST(TavMainJob, UnsupportedActionAndMissingProgram) {
  MainJob m;
  m.Zip("n.zip", {"t1.doc"}, "TAVNOT");
  m.Zip("m.zip", {"t1.doc"}, "TAVMIS");
  RunResult r = m.Tav({"n.zip", "-t"});
  EXPECT_TRUE(HasLine(r, "file structure  : ZIP without test"));
  auto lines = Lines(r.out);
  auto message = std::find(lines.begin(), lines.end(), ":-( test option not supported !");
  ASSERT_NE(message, lines.end());
  EXPECT_EQ(*(message + 1), "");
  EXPECT_TRUE(HasLine(r, ":-( matched 1 files, prepared 0 file tests"));
  RunResult missing = m.Tav({"m.zip", "-l"});
  EXPECT_TRUE(HasLine(missing, ":-( program NOSUCHUNZIP not found !"));
  // No package is known for it: no line to install one.
  EXPECT_FALSE(Holds(missing, "install it with")) << missing.out;
  EXPECT_TRUE(HasLine(missing, ":-( matched 1 files, prepared 0 file listings"));
  RunResult both = m.Tav({"n.zip,m.zip", "-t"});
  EXPECT_EQ(both.exitCode, 0);
  EXPECT_TRUE(HasLine(both, ":-( matched 2 files, prepared 0 file tests")) << both.out;
  // Quiet preparing runs print neither reports nor summary, nor that a
  // type has no such command; a missing program is a failure, always told.
  RunResult quiet = m.Tav({"n.zip,m.zip", "-t", "-q"});
  std::vector<std::string> told = kBanner;
  told.push_back(":-( program NOSUCHUNZIP not found !");
  EXPECT_EQ(Lines(quiet.out), told);
  // The script begun for the missing program went with the run's directory.
  EXPECT_TRUE(ListDirectory(m.temp).empty());
}

// Names as POSIX users give them: without an extension, as a mask, in the
// case they were typed where two spellings exist.
TEST(TavMainJob, NamesAsTyped) {
  MainJob m;
  m.Zip("download.zip", {"t1.doc"});
  std::rename((m.work + "/download.zip").c_str(), (m.work + "/download").c_str());
  RunResult plain = m.Tav({"download", "-l"});
  EXPECT_EQ(plain.exitCode, 1) << plain.out;
  EXPECT_TRUE(HasLine(plain, "processing file : " + m.work + "/download")) << plain.out;
  EXPECT_TRUE(HasLine(plain, ":-) matched 1 files, prepared 1 file listings")) << plain.out;
  RunResult mask = m.Tav({"down*", "-i"});
  EXPECT_TRUE(HasLine(mask, "processing file : " + m.work + "/download")) << mask.out;

  // a.zip and A.ZIP: what was typed is what is unpacked.
  m.Zip("a.zip", {"t1.doc"});
  m.Zip("upper.zip", {"sub/t2.txt"});
  std::rename((m.work + "/upper.zip").c_str(), (m.work + "/A.ZIP").c_str());
  for (auto [typed, member, out] : {std::tuple{"a.zip", "t1.doc", m.dir.File("lower")},
                                    std::tuple{"A.ZIP", "t2.txt", m.dir.File("upper")}}) {
    RunResult r = m.Tav({typed, "-x", "-W" + out});
    EXPECT_TRUE(HasLine(r, "processing file : " + m.work + "/" + typed)) << r.out;
    EXPECT_EQ(ListDirectory(out), std::vector<std::string>{member}) << typed << r.out;
  }
}

// A program that the table beside tav names: the line to install it
// follows the message.
TEST(TavMainJob, MissingProgramNamesItsPackage) {
  MainJob m;
  m.Zip("a.zip", {"t1.doc"});
  ProgramCall call;
  call.program = "tav";
  call.arguments = {"a.zip", "-t", "-u./ziptest"};
  call.directory = m.work;
  call.environment["PATH"] = m.bin;  // no unzip on it
  call.environment["TEMP"] = m.temp;
  call.environment["HOME"] = call.environment["XDG_CONFIG_HOME"] = m.dir.File("home");
  call.unset = {"COMSPEC", "TAVENVBLOCK"};
  RunResult r = RunProgram(call);
  auto lines = Lines(r.out);
  auto message = std::find(lines.begin(), lines.end(), ":-( program UNZIP not found !");
  ASSERT_NE(message, lines.end()) << r.out;
  EXPECT_EQ(*(message + 1), "    install it with: apt-get install unzip");
  EXPECT_EQ(*(message + 2), "");
  EXPECT_EQ(lines.back(), ":-( matched 1 files, prepared 0 file tests");
}

TEST(TavMainJob, QuietAndQuieter) {
  MainJob m;
  m.Zip("a.zip", {"t1.doc"});
  RunResult quiet = m.Tav({"a.zip", "-l", "-q"});
  auto lines = Lines(quiet.out);
  ASSERT_GT(lines.size(), kBanner.size() + 1);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), kBanner);
  EXPECT_EQ(lines.back(), "");  // the script's ECHO.
  EXPECT_FALSE(Holds(quiet, "processing file"));
  EXPECT_FALSE(Holds(quiet, "matched"));
  RunResult quieter = m.Tav({"a.zip", "-l", "-q+"});
  lines = Lines(quieter.out);
  EXPECT_NE(lines.back(), "");  // no ECHO. line
  EXPECT_TRUE(Holds(quieter, "t1.doc"));
}

TEST(TavMainJob, FailingUnarchiverLeavesTheArchiveInPlace) {
  MainJob m;
  // Backed up (flags 1): the stand-in removes the archive and fails; the
  // template jumps to the end label, and the copy comes back.
  m.Zip("k.zip", {"t1.doc"}, "TAVBAK");
  std::string before = ReadFile(m.work + "/k.zip");
  RunResult backed = m.Tav({"k.zip", "-x"});
  EXPECT_TRUE(HasLine(backed, "file structure  : ZIP backed up"));
  EXPECT_FALSE(Holds(backed, "not reached"));
  // The failure is told after the script's output and after the summary;
  // the exit code still counts the files found.
  auto lines = Lines(backed.out);
  auto failed = std::find(lines.begin(), lines.end(), ":-( FAILZIP ended with error level 3.");
  ASSERT_NE(failed, lines.end()) << backed.out;
  EXPECT_EQ(*(failed + 1), ":-) matched 1 files, prepared 1 file extractions");
  EXPECT_EQ(lines.back(), ":-( 1 of 1 unarchiver runs reported errors.");
  EXPECT_EQ(backed.exitCode, 1);
  // Quiet: the failure is told all the same; the summaries are not.
  RunResult quiet = m.Tav({"k.zip", "-x", "-q"});
  EXPECT_TRUE(HasLine(quiet, ":-( FAILZIP ended with error level 3.")) << quiet.out;
  EXPECT_FALSE(Holds(quiet, "unarchiver runs reported errors")) << quiet.out;
  EXPECT_EQ(ReadFile(m.work + "/k.zip"), before) << backed.out << backed.err;

  // Renamed (flags 2): a damaged archive makes unzip fail; its name comes back.
  m.Zip("r.zip", {"t1.doc"}, "TAVREN");
  std::string good = ReadFile(m.work + "/r.zip");
  std::string damaged = good;
  damaged.replace(30, 20, std::string(20, '\xEE'));
  WriteFile(m.work + "/r.dat", damaged);
  m.Clear("r.zip");
  RunResult renamed = m.Tav({"r.dat", "-x", "-W" + m.dir.File("x")});
  EXPECT_TRUE(HasLine(renamed, "file structure  : ZIP renamed"));
  EXPECT_EQ(ReadFile(m.work + "/r.dat"), damaged) << renamed.out << renamed.err;
  // And one that unzip takes is extracted under its temporary name.
  WriteFile(m.work + "/g.dat", good);
  std::string out = m.dir.File("g");
  mkdir(out.c_str(), 0755);
  RunResult ok = m.Tav({"g.dat", "-x", "-W" + out});
  EXPECT_EQ(ReadFile(out + "/t1.doc"), "first document\n") << ok.out << ok.err;
  EXPECT_EQ(ReadFile(m.work + "/g.dat"), good);
  auto names = ListDirectory(m.work);
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.ends_with(".ZIP"); }), 0);
}

// Eight runs at once in one directory, each of twenty archives of a type
// that is renamed while unzip runs: the name stamps are unique within one
// run only, so the runs take turns, and each unpacks its own archives.
TEST(TavMainJob, ParallelRenamingRunsTakeTurns) {
  MainJob m;
  constexpr int kRuns = 8, kEach = 20;
  RunResult made = m.Run("/bin/sh", {"-c", "for i in 0 1 2 3 4 5 6 7; do for j in $(seq 0 19); do "
                                           "echo $i $j > f${i}_$j.txt && echo TAVREN | zip -q -z r${i}_$j.zip "
                                           "f${i}_$j.txt && mv r${i}_$j.zip r${i}_$j.dat && rm f${i}_$j.txt; "
                                           "done; done"});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  std::string runs;
  for (int i = 0; i < kRuns; ++i)
    runs += "'" + BuiltProgram("tav") + "' 'r" + std::to_string(i) + "_*.dat' -x -Wout" + std::to_string(i) +
            " -u./ziptest > log" + std::to_string(i) + " 2>&1 & ";
  RunResult r = m.Run("/bin/sh", {"-c", runs + "wait"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  int wrong = 0;
  for (int i = 0; i < kRuns; ++i) {
    std::vector<std::string> expected;
    for (int j = 0; j < kEach; ++j) expected.push_back("f" + std::to_string(i) + "_" + std::to_string(j) + ".txt");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> got = ListDirectory(m.work + "/out" + std::to_string(i));
    std::vector<std::string> missing;
    std::set_difference(expected.begin(), expected.end(), got.begin(), got.end(), std::back_inserter(missing));
    wrong += static_cast<int>(missing.size() + got.size() - (expected.size() - missing.size()));
  }
  EXPECT_EQ(wrong, 0) << ReadFile(m.work + "/log0");
  // Every archive has its own name again.
  auto names = ListDirectory(m.work);
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.ends_with(".dat"); }),
            kRuns * kEach);
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.ends_with(".ZIP"); }), 0);
}

TEST(TavMainJob, RenamedInADeepDirectoryComesBack) {
  MainJob m;
  // The archive's path fits in 255 characters, its temporary name (eight
  // digits and ".ZIP" in the same directory) does not: cut, unzip would be
  // given another file and the name would never come back.
  std::string deep = DeepDirectory(m.work, 248);
  ASSERT_EQ(deep.size(), 248u);
  m.Zip("g.zip", {"t1.doc"}, "TAVREN");
  std::string bytes = ReadFile(m.work + "/g.zip");
  WriteFile(deep + "/g.dat", bytes);
  std::string out = m.dir.File("out");
  RunResult r = m.Run("tav", {"g.dat", "-x", "-W" + out, "-u" + m.work + "/ziptest"}, "", deep);
  EXPECT_TRUE(HasLine(r, "file structure  : ZIP renamed")) << r.out;
  EXPECT_EQ(ReadFile(out + "/t1.doc"), "first document\n") << r.out << r.err;
  EXPECT_EQ(ListDirectory(deep), std::vector<std::string>{"g.dat"});
  EXPECT_EQ(ReadFile(deep + "/g.dat"), bytes);
}

// A PATH of more than 255 characters (as IDEs and language environments
// make them) whose later directories hold the unarchiver and the
// interpreter's helpers: cut, they were "not found".
TEST(TavMainJob, LongSearchPathIsUsedWhole) {
  MainJob m;
  m.Zip("a.zip", {"t1.doc"});
  std::string path;
  for (int i = 0; path.size() < 300; ++i) path += m.dir.File("no/such/dir" + std::to_string(i)) + ":";
  ProgramCall call;
  call.program = "tav";
  call.arguments = {"a.zip", "-l", "-u./ziptest"};
  call.directory = m.work;
  call.environment["PATH"] = path + m.bin + ":/usr/bin:/bin";
  call.environment["TEMP"] = m.temp;
  call.unset = {"COMSPEC", "TAVENVBLOCK"};
  RunResult r = RunProgram(call);
  EXPECT_FALSE(Holds(r, "not found")) << r.out;
  EXPECT_TRUE(Holds(r, "t1.doc")) << r.out << r.err;
  EXPECT_TRUE(HasLine(r, ":-) matched 1 files, prepared 1 file listings")) << r.out;
}

TEST(TavMainJob, CurrentDirectoryLongerThanATextHolds) {
  MainJob m;
  // 300 characters: named in full it would not fit the found-file record,
  // cut it would be another directory. The archive is taken by its name.
  std::string deep = DeepDirectory(m.work, 300);
  m.Zip("a.zip", {"t1.doc"});
  WriteFile(deep + "/a.zip", ReadFile(m.work + "/a.zip"));
  RunResult r = m.Run("tav", {"a.zip", "-l", "-u" + m.work + "/ziptest"}, "", deep);
  EXPECT_TRUE(HasLine(r, "processing file : a.zip")) << r.out;
  EXPECT_TRUE(Holds(r, "t1.doc")) << r.out << r.err;
  EXPECT_TRUE(HasLine(r, ":-) matched 1 files, prepared 1 file listings")) << r.out;
}

TEST(TavMainJob, ScriptNamingATooLongNameIsNotRun) {
  MainJob m;
  // The template writes to the archive's name twice over: 2 x 150
  // characters is more than one name may hold. The stand-in would remove
  // the archive if it ran.
  std::string name(150, 'l');
  m.Zip(name + ".zip", {"t1.doc"}, "TAVLNG");
  std::string bytes = ReadFile(m.work + "/" + name + ".zip");
  RunResult r = m.Tav({name + ".zip", "-x"});
  EXPECT_TRUE(HasLine(r, "file structure  : ZIP with a doubled output name")) << r.out;
  EXPECT_TRUE(HasLine(r, ":-( extraction refused: a path would pass the system's limits !")) << r.out;
  EXPECT_TRUE(HasLine(r, ":-( matched 1 files, prepared 0 file extractions")) << r.out;
  EXPECT_EQ(ReadFile(m.work + "/" + name + ".zip"), bytes);
  EXPECT_TRUE(ListDirectory(m.temp).empty());
}

TEST(TavMainJob, PathTooLongForATextIsNotCut) {
  MainJob m;
  // A directory of 240 characters and a name that makes the path longer
  // than 255; cut at 255 it would name "abcdefghijklmno", which is there.
  std::string deep = DeepDirectory(m.work, 240);
  std::string name = "abcdefghijklmnopqrstuvwxyz.zip";
  std::string cut = name.substr(0, 255 - deep.size() - 1);
  m.Zip("cut.zip", {"t1.doc"});  // zip would add ".zip" to the cut name
  std::rename((m.work + "/cut.zip").c_str(), (deep + "/" + cut).c_str());
  std::string cutBytes = ReadFile(deep + "/" + cut);
  WriteFile(deep + "/" + name, "not an archive");
  RunResult r = m.Run("tav", {name, "-l", "-u" + m.work + "/ziptest"}, "", deep);
  EXPECT_TRUE(HasLine(r, "file structure  : unknown")) << r.out;
  EXPECT_FALSE(Holds(r, "t1.doc"));
  EXPECT_EQ(ReadFile(deep + "/" + cut), cutBytes);
}

}  // namespace
}  // namespace tavtest
