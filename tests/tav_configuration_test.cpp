// Runs of the built tav with -C and -H against the small fixture
// configuration (tests/fixtures/small_config/TAV.DAT), each with a user
// configuration directory of its own ($XDG_CONFIG_HOME/tav), where the
// configuration files are looked for first.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "testing/program_run.h"

namespace tavtest {
namespace {

const std::string kFixture = std::string(TAV_SOURCE_DIR) + "/tests/fixtures/small_config/TAV.DAT";
const std::string kListing = " 1.ZIP archive      3*LHA              3.ARJ             ";

// The user's configuration directory of one test (path, File) and the
// current directory of its runs (work), which tav leaves alone.
struct UserConfiguration {
  ScratchDirectory root;
  std::string path;
  std::string work;
  UserConfiguration() : path(root.path + "/config/tav"), work(root.path + "/work") {
    mkdir((root.path + "/config").c_str(), 0700);
    mkdir(path.c_str(), 0700);
    mkdir(work.c_str(), 0700);
  }
  std::string File(const std::string& name) const { return path + "/" + name; }
};

RunResult Tav(std::vector<std::string> arguments, const UserConfiguration& dir) {
  ProgramCall call = TavCall(std::move(arguments), dir.work);
  call.environment["HOME"] = dir.root.path;
  call.environment["XDG_CONFIG_HOME"] = dir.root.path + "/config";
  return RunProgram(call);
}

// The last line of the output; the progress count holds carriage returns,
// so the output is split here without the harness's line check.
std::string LastLine(const std::string& out) {
  std::string s = out;
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s.substr(s.rfind('\n') + 1);
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(TavConfigurationRun, CompileThenShow) {
  UserConfiguration dir;
  WriteFile(dir.File("TAV.DAT"), ReadFile(kFixture));
  RunResult c = Tav({"-C"}, dir);
  EXPECT_EQ(c.exitCode, 7) << c.out;
  EXPECT_EQ(LastLine(c.out), ":-) TAV successful configured.");
  EXPECT_TRUE(Contains(c.out, "\rTAV.DAT: 43          \n\n" + kListing + "\n\n:-) TAV successful configured.\n"))
      << c.out;
  EXPECT_TRUE(Contains(c.out, "\rTAV.DAT: 38           error ocurred near line 38\n"));
  EXPECT_EQ(ListDirectory(dir.path), (std::vector<std::string>{"TAV.DAT", "TAV.ECR", "TAV.ECS", "TAV.ECX"}));
  // The text of the store is not readable as plain text.
  EXPECT_FALSE(Contains(ReadFile(dir.File("TAV.ECS")), "ZIP archive"));

  RunResult h = Tav({"-H"}, dir);
  EXPECT_EQ(h.exitCode, 9);
  std::vector<std::string> lines = Lines(h.out);
  ASSERT_EQ(lines.size(), 7u) << h.out;  // banner, listing, empty line, message
  EXPECT_EQ(lines[4], kListing);
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], ":-) configuration includes 3 file types and 5 identifiers.");

  // An unknown option changes neither branch.
  EXPECT_EQ(Tav({"-h", "-z"}, dir).exitCode, 9);
  RunResult cz = Tav({"-c", "-z"}, dir);
  EXPECT_EQ(cz.exitCode, 7);
  EXPECT_FALSE(Contains(cz.out, "invalid options"));
}

TEST(TavConfigurationRun, QuietCompileShowsOnlyTheCount) {
  UserConfiguration dir;
  WriteFile(dir.File("TAV.DAT"), ReadFile(kFixture));
  RunResult c = Tav({"-C", "-Q"}, dir);
  EXPECT_EQ(c.exitCode, 7);
  EXPECT_FALSE(Contains(c.out, "error ocurred"));
  EXPECT_FALSE(Contains(c.out, kListing));
  EXPECT_TRUE(Contains(c.out, "\rTAV.DAT: 43          \n\n:-) TAV successful configured.\n"));
}

TEST(TavConfigurationRun, NamedConfiguration) {
  UserConfiguration dir;
  WriteFile(dir.File("MINE.DAT"), ReadFile(kFixture));
  RunResult c = Tav({"-C=mine"}, dir);
  EXPECT_EQ(c.exitCode, 7) << c.out;
  EXPECT_TRUE(Contains(c.out, "\rmine.DAT: 1 "));
  EXPECT_TRUE(FileExists(dir.File("mine.ECS")));
  EXPECT_TRUE(FileExists(dir.File("mine.ECR")));
  EXPECT_TRUE(FileExists(dir.File("mine.ECX")));
  RunResult h = Tav({"-Umine", "-H"}, dir);
  EXPECT_EQ(h.exitCode, 9);
  EXPECT_EQ(Lines(h.out)[4], kListing);
}

TEST(TavConfigurationRun, SourceThatCannotBeOpened) {
  // Tests run as root, which reads whatever the permission bits say; a
  // directory of that name exists and cannot be opened as a file.
  UserConfiguration dir;
  ASSERT_EQ(mkdir(dir.File("TAV.DAT").c_str(), 0755), 0);
  RunResult r = Tav({"-C"}, dir);
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(LastLine(r.out), ":-( file TAV.DAT not found or corrupt !");
  EXPECT_EQ(ListDirectory(dir.path), std::vector<std::string>{"TAV.DAT"});
}

TEST(TavConfigurationRun, OnlyBlockDropped) {
  UserConfiguration dir;
  WriteFile(dir.File("TAV.DAT"), "ZIP archive\nunzip\n0\n#80#75#3#4\n#UNP #OFN\n");
  RunResult r = Tav({"-C"}, dir);
  EXPECT_EQ(r.exitCode, 6);
  EXPECT_EQ(LastLine(r.out), ":-( no unarchivers configured.");
  EXPECT_TRUE(FileExists(dir.File("TAV.ECS")));
  // The files it wrote load, with nothing in them.
  RunResult h = Tav({"-H"}, dir);
  EXPECT_EQ(h.exitCode, 9);
  std::vector<std::string> lines = Lines(h.out);
  ASSERT_EQ(lines.size(), 7u) << h.out;
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[6], ":-( configuration includes 0 file types and 0 identifiers.");
}

TEST(TavConfigurationRun, CompiledFileThatDoesNotLoad) {
  UserConfiguration dir;
  WriteFile(dir.File("MINE.DAT"), ReadFile(kFixture));
  ASSERT_EQ(Tav({"-Cmine"}, dir).exitCode, 7);

  // No other.DAT anywhere: nothing is compiled, and the first compiled
  // file that does not load names the code.
  RunResult none = Tav({"-Cother"}, dir);
  EXPECT_EQ(none.exitCode, 10);
  EXPECT_EQ(LastLine(none.out), ":-( file other.ECS not found or corrupt !");

  WriteFile(dir.File("other.ECS"), ReadFile(dir.File("mine.ECS")));
  WriteFile(dir.File("other.ECX"), "not a record file");
  RunResult ids = Tav({"-Cother"}, dir);
  EXPECT_EQ(ids.exitCode, 8);
  EXPECT_EQ(LastLine(ids.out), ":-( file other.ECX not found or corrupt !");

  WriteFile(dir.File("other.ECX"), ReadFile(dir.File("mine.ECX")));
  RunResult types = Tav({"-Cother"}, dir);
  EXPECT_EQ(types.exitCode, 4);
  EXPECT_EQ(LastLine(types.out), ":-( file other.ECR not found or corrupt !");

  WriteFile(dir.File("other.ECR"), ReadFile(dir.File("mine.ECR")));
  EXPECT_EQ(Tav({"-Cother"}, dir).exitCode, 7);
}

// The build compiles the default TAV.DAT beside the programs, so this run
// names a configuration of its own that nothing has compiled yet.
TEST(TavConfigurationRun, FirstRunWithAnArchiveCompiles) {
  UserConfiguration dir;
  WriteFile(dir.File("FIRST.DAT"), ReadFile(kFixture));
  WriteFile(dir.work + "/a.zip", "PK\x03\x04");
  RunResult first = Tav({"a.zip", "-i", "-uFIRST"}, dir);
  EXPECT_EQ(first.exitCode, 7) << first.out;
  EXPECT_EQ(LastLine(first.out), ":-) TAV successful configured.");
  EXPECT_TRUE(FileExists(dir.File("FIRST.ECX")));
  // The next run loads what the first one compiled.
  RunResult second = Tav({"a.zip", "-i", "-uFIRST"}, dir);
  EXPECT_NE(second.exitCode, 7) << second.out;
  EXPECT_FALSE(Contains(second.out, "FIRST.DAT: 1"));
}

// What an archive unpacked into the current directory leaves there is never
// read: not a planted configuration, nor an empty identifier file, and it
// does not make tav compile the installed files.
TEST(TavConfigurationLookup, CurrentDirectoryIsNotLookedIn) {
  UserConfiguration planted;
  WriteFile(planted.File("TAV.DAT"), ReadFile(kFixture));
  ASSERT_EQ(Tav({"-C"}, planted).exitCode, 7);
  UserConfiguration dir;  // its own user directory is empty
  for (const char* name : {"TAV.DAT", "TAV.ECS", "TAV.ECR", "TAV.ECX"})
    WriteFile(dir.work + "/" + name, ReadFile(planted.File(name)));
  // The listing is the default configuration's, beside the programs.
  RunResult h = Tav({"-H"}, dir);
  EXPECT_EQ(h.exitCode, 9);
  EXPECT_FALSE(Contains(h.out, kListing)) << h.out;
  EXPECT_FALSE(Contains(h.out, "3 file types and 5 identifiers")) << h.out;

  WriteFile(dir.work + "/TAV.ECX", "");
  WriteFile(dir.work + "/a.zip", "PK\x03\x04");
  RunResult run = Tav({"a.zip"}, dir);
  EXPECT_EQ(run.exitCode, 1) << run.out;
  EXPECT_FALSE(Contains(run.out, "configured")) << run.out;
  EXPECT_TRUE(ListDirectory(dir.path).empty());
}

// The user's directory comes before the program's; -C and -U names with a
// directory part are used as they stand, the current directory included.
TEST(TavConfigurationLookup, UserDirectoryFirstAndNamedDirectories) {
  UserConfiguration dir;
  WriteFile(dir.File("TAV.DAT"), ReadFile(kFixture));
  ASSERT_EQ(Tav({"-C"}, dir).exitCode, 7);
  EXPECT_EQ(Lines(Tav({"-H"}, dir).out)[4], kListing);
  // Only the source there: the run compiles it there, then loads it.
  for (const char* name : {"TAV.ECS", "TAV.ECR", "TAV.ECX"}) std::remove(dir.File(name).c_str());
  WriteFile(dir.work + "/a.zip", "PK\x03\x04");
  EXPECT_EQ(Tav({"a.zip"}, dir).exitCode, 7);
  EXPECT_TRUE(FileExists(dir.File("TAV.ECX")));
  EXPECT_EQ(Lines(Tav({"-H"}, dir).out)[4], kListing);

  UserConfiguration named;
  WriteFile(named.work + "/mine.DAT", ReadFile(kFixture));
  RunResult c = Tav({"-C./mine"}, named);
  EXPECT_EQ(c.exitCode, 7) << c.out;
  EXPECT_EQ(ListDirectory(named.work), (std::vector<std::string>{"mine.DAT", "mine.ECR", "mine.ECS", "mine.ECX"}));
  EXPECT_EQ(Lines(Tav({"-U./mine", "-H"}, named).out)[4], kListing);
  EXPECT_EQ(Lines(Tav({"-U=" + named.work + "/mine", "-H"}, named).out)[4], kListing);
  // Without its directory part the name is looked for in the two places only.
  EXPECT_EQ(Tav({"-Umine", "-H"}, named).exitCode, 3);
}

// An installed configuration that its user may not write: the compiled
// files go into the user's directory, made for it, and are used from there.
// A copy of tav with the fixture beside it, in a directory its user may
// not write (as root, the runs are made as the user nobody, since root
// writes anywhere), and a home directory of that user's own.
TEST(TavConfigurationLookup, CompiledIntoTheUserDirectoryWhenTheProgramDirectoryIsReadOnly) {
  ScratchDirectory root;
  const bool asRoot = geteuid() == 0;
  const std::string program = root.File("prog"), home = root.File("home");
  mkdir(program.c_str(), 0755);
  mkdir(home.c_str(), 0700);
  std::filesystem::copy_file(BuiltProgram("tav"), program + "/tav");
  WriteFile(program + "/TAV.DAT", ReadFile(kFixture));
  chmod(program.c_str(), 0555);
  chmod(root.path.c_str(), 0755);
  if (asRoot) {
    ASSERT_EQ(chown(home.c_str(), 65534, 65534), 0);
  }
  auto run = [&](const std::string& option) {
    ProgramCall call;
    call.program = asRoot ? "/usr/bin/setpriv" : program + "/tav";
    if (asRoot) call.arguments = {"--reuid=65534", "--regid=65534", "--clear-groups", "--", program + "/tav"};
    call.arguments.push_back(option);
    call.directory = home;
    call.environment = {{"HOME", home}, {"XDG_CONFIG_HOME", home + "/.config"}, {"TEMP", home}};
    return RunProgram(call);
  };
  RunResult c = run("-C");
  EXPECT_EQ(c.exitCode, 7) << c.out << c.err;
  EXPECT_EQ(ListDirectory(program), (std::vector<std::string>{"TAV.DAT", "tav"}));
  EXPECT_EQ(ListDirectory(home + "/.config/tav"), (std::vector<std::string>{"TAV.ECR", "TAV.ECS", "TAV.ECX"}));
  struct stat st;
  ASSERT_EQ(stat((home + "/.config/tav").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  RunResult h = run("-H");
  EXPECT_EQ(h.exitCode, 9) << h.out << h.err;
  EXPECT_EQ(Lines(h.out)[4], kListing);
  chmod(program.c_str(), 0755);
}

// Installed as PREFIX/bin/tav, the default configuration is read from and
// compiled in PREFIX/share/tav; a build tree (no share/tav beside it) keeps
// its configuration beside the program.
TEST(TavConfigurationLookup, InstalledConfigurationInShareTavElseBesideTheProgram) {
  for (const bool installed : {true, false}) {
    SCOPED_TRACE(installed ? "share/tav" : "beside the program");
    UserConfiguration dir;  // its own user directory is empty
    const std::string bin = dir.root.File("bin"), share = dir.root.File("share/tav");
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(share);
    std::filesystem::copy_file(BuiltProgram("tav"), bin + "/tav");
    const std::string place = installed ? share : bin;
    WriteFile(place + "/TAV.DAT", ReadFile(kFixture));
    ProgramCall call;
    call.program = bin + "/tav";
    call.directory = dir.work;
    call.environment = {{"HOME", dir.root.path}, {"XDG_CONFIG_HOME", dir.root.path + "/config"}};
    call.arguments = {"-C"};
    RunResult c = RunProgram(call);
    EXPECT_EQ(c.exitCode, 7) << c.out << c.err;
    EXPECT_TRUE(FileExists(place + "/TAV.ECX"));
    EXPECT_FALSE(FileExists((installed ? bin : share) + "/TAV.ECX"));
    call.arguments = {"-H"};
    RunResult h = RunProgram(call);
    EXPECT_EQ(h.exitCode, 9) << h.out << h.err;
    ASSERT_GE(Lines(h.out).size(), 5u) << h.out;
    EXPECT_EQ(Lines(h.out)[4], kListing);
    EXPECT_TRUE(ListDirectory(dir.path).empty());
  }
}

TEST(TavConfigurationRun, ShowWithoutCompiledFilesOrArchive) {
  UserConfiguration dir;
  RunResult r = Tav({"-Unosuch", "-H"}, dir);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(Lines(r.out).back(), ":-( no archived files found.");
}

}  // namespace
}  // namespace tavtest
