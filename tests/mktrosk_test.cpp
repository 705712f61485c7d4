// Runs of mktrosk: the archive's layout, and the inputs it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "testing/program_run.h"
#include "testing/trosk_archive.h"

namespace tavtest {
namespace {

// Builds archives with mktrosk in scratch directories and checks the exit code, the text it prints
// and what is left on disk. Successful archives are compared with the extractor's own bytes and
// read back through ParseArchive, and the largest one is also run to unpack itself. The refusal
// tests compare the directory or the output name before and after, because a refused run must
// leave no trace. Every run goes through this helper, which passes the archive name first and the
// member files after it.
RunResult Mktrosk(std::vector<std::string> arguments) {
  ProgramCall call;
  call.program = "mktrosk";
  call.arguments = std::move(arguments);
  return RunProgram(call);
}

TEST(MktroskRun, ArchiveLayout) {
  ScratchDirectory scratch;
  WriteFile(scratch.File("Read.Me"), "hello");
  WriteFile(scratch.File("x.dat"), std::string(40000, 'x'));
  // Without write permission the member gets 0x21 instead of 0x20: the DOS read-only bit 0x01 is
  // added.
  chmod(scratch.File("x.dat").c_str(), 0444);
  // DOS times count in steps of two seconds, so the odd second 9 cannot be stored exactly; the
  // expected fields therefore come from DosDate and DosTime.
  std::time_t when = LocalTime(2003, 4, 5, 6, 7, 9);
  SetModificationTime(scratch.File("Read.Me"), when);
  RunResult r = Mktrosk({scratch.File("setup"), scratch.File("Read.Me"), scratch.File("x.dat")});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.out, "");

  std::string bytes = ReadFile(scratch.File("setup"));
  std::string extractor = ExtractorBytes();
  // Beyond the extractor come 5 + 40000 bytes of data, 22 bytes for each of the three members and
  // 5 more for the archive: 40076 in all, so the data is stored unpacked.
  ASSERT_EQ(bytes.size(), extractor.size() + 5 + 40000 + 3 * 22 + 5);
  EXPECT_EQ(bytes.substr(0, extractor.size()), extractor);  // member data from offset 0
  EXPECT_EQ(bytes.substr(extractor.size(), 5), "hello");
  std::vector<ParsedMember> members;
  ASSERT_TRUE(ParseArchive(bytes, members));
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0].name, "UNTROSK");
  EXPECT_EQ(members[0].size, static_cast<std::int32_t>(extractor.size()));
  EXPECT_EQ(members[1].name, "Read.Me");  // the extractor upper-cases
  EXPECT_EQ(members[1].size, 5);
  EXPECT_EQ(members[1].attributes, 0x20);
  EXPECT_EQ(members[1].date, DosDate(when));
  EXPECT_EQ(members[1].time, DosTime(when));
  EXPECT_EQ(members[2].name, "x.dat");
  EXPECT_EQ(members[2].attributes, 0x21);
  struct stat st;
  stat(scratch.File("setup").c_str(), &st);
  EXPECT_NE(st.st_mode & 0100, 0u);  // a program
}

TEST(MktroskRun, RefusesWhatDoesNotFitAndLeavesTheOldArchive) {
  // One refused run: files are relative to the scratch directory, and message need only be a part
  // of the output.
  struct Case {
    std::vector<std::string> files;
    std::string message;
  };
  // The name cases are a base of 9 characters, an extension of 4, a second dot, a blank and a DOS
  // device name. Duplicates are found without regard to directory or case, and the extractor
  // already takes UNTROSK. At the end, missing.txt is never created and sub is a directory.
  const Case cases[] = {
      {{"longname1.txt"}, "mktrosk: \"longname1.txt\" does not fit a DOS name (8 characters, a dot and 3 more)"},
      {{"page.html"}, "mktrosk: \"page.html\" does not fit a DOS name (8 characters, a dot and 3 more)"},
      {{"a.b.c"}, "mktrosk: \"a.b.c\" does not fit a DOS name (8 characters, a dot and 3 more)"},
      {{"a b.txt"}, "mktrosk: \"a b.txt\" does not fit a DOS name (8 characters, a dot and 3 more)"},
      {{"con.txt"}, "mktrosk: \"con.txt\" does not fit a DOS name (8 characters, a dot and 3 more)"},
      {{"a.txt", "sub/A.TXT"}, "would be a second member named A.TXT"},
      {{"untrosk"}, "would be a second member named UNTROSK"},
      {{"missing.txt"}, "mktrosk: cannot open \""},
      {{"sub"}, "mktrosk: cannot open \""},
  };
  ScratchDirectory scratch;
  mkdir(scratch.File("sub").c_str(), 0755);
  for (const char* name : {"longname1.txt", "page.html", "a.b.c", "a b.txt", "con.txt", "a.txt", "sub/A.TXT",
                           "untrosk"})
    WriteFile(scratch.File(name), "data");
  WriteFile(scratch.File("setup"), "old archive");
  // Taken after all inputs exist, so that an equal listing after each run shows that no partial or
  // temporary file stayed behind.
  const std::vector<std::string> before = ListDirectory(scratch.path);
  for (const Case& c : cases) {
    std::vector<std::string> arguments{scratch.File("setup")};
    for (const std::string& f : c.files) arguments.push_back(scratch.File(f));
    RunResult r = Mktrosk(arguments);
    EXPECT_EQ(r.exitCode, 1) << c.message;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_EQ(Lines(r.out).size(), 1u) << r.out;
    EXPECT_EQ(ReadFile(scratch.File("setup")), "old archive");
    EXPECT_EQ(ListDirectory(scratch.path), before);
  }
}

// An output name that is taken by anything but a regular file is left as it
// is: a FIFO, a symbolic link (and what it points to), and, where the test
// may make one, a device node of its own.
TEST(MktroskRun, RefusesAnOutputThatIsNotARegularFile) {
  ScratchDirectory scratch;
  WriteFile(scratch.File("a.txt"), "data");
  WriteFile(scratch.File("target"), "not to be replaced");
  ASSERT_EQ(mkfifo(scratch.File("fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink(scratch.File("target").c_str(), scratch.File("link").c_str()), 0);
  // A program that followed this link when opening its output would create "nowhere".
  ASSERT_EQ(symlink(scratch.File("nowhere").c_str(), scratch.File("dangling").c_str()), 0);
  std::vector<std::pair<std::string, mode_t>> outputs = {
      {"fifo", S_IFIFO}, {"link", S_IFLNK}, {"dangling", S_IFLNK}};
  // Making a device node needs root and may be refused even then; the case is then left out.
  if (geteuid() == 0 && mknod(scratch.File("device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
    outputs.push_back({"device", S_IFCHR});
  for (const auto& [name, kind] : outputs) {
    RunResult r = Mktrosk({scratch.File(name), scratch.File("a.txt")});
    EXPECT_EQ(r.exitCode, 1) << name;
    EXPECT_NE(r.out.find("exists and is not a regular file"), std::string::npos) << r.out;
    struct stat st;
    // lstat looks at the link itself; stat would follow it and fail on the dangling one.
    ASSERT_EQ(lstat(scratch.File(name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_mode & S_IFMT, kind) << name;
  }
  EXPECT_EQ(ReadFile(scratch.File("target")), "not to be replaced");
  EXPECT_FALSE(FileExists(scratch.File("nowhere")));
  // The two extra entries are a.txt and target.
  EXPECT_EQ(ListDirectory(scratch.path).size(), outputs.size() + 2);  // nothing else was made
}

TEST(MktroskRun, AtMost2978MembersWithTheExtractor) {
  ScratchDirectory scratch;
  std::string source = scratch.File("many");
  mkdir(source.c_str(), 0755);
  std::vector<std::string> arguments{scratch.File("setup")};
  // F0 to F2977 are 2978 files, so the extractor makes one member too many. Each file holds its
  // own number, which ties content to name later.
  for (int i = 0; i < 2978; ++i) {
    std::string name = source + "/F" + std::to_string(i);
    WriteFile(name, std::to_string(i));
    arguments.push_back(name);
  }
  RunResult refused = Mktrosk(arguments);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.out,
            "mktrosk: too many members: 2978 files and the extractor, an archive holds at most 2978\n");
  EXPECT_FALSE(FileExists(scratch.File("setup")));

  // Dropping F2977 leaves 2977 files and the extractor, exactly the limit.
  arguments.pop_back();
  ASSERT_EQ(Mktrosk(arguments).exitCode, 0);
  std::vector<ParsedMember> members;
  ASSERT_TRUE(ParseArchive(ReadFile(scratch.File("setup")), members));
  EXPECT_EQ(members.size(), 2978u);
  ScratchDirectory run;
  RunResult unpacked = RunArchive(scratch.File("setup"), run.path);
  EXPECT_EQ(unpacked.exitCode, 0);
  EXPECT_EQ(ListDirectory(run.path).size(), 2978u);
  // The last file added is the one that an error in counting or offsets would be likely to hit.
  EXPECT_EQ(ReadFile(run.File("F2976")), "2976");
}

TEST(MktroskRun, Usage) {
  // An archive name without files is a usage error too, with exit code 2 where refused inputs give
  // 1.
  for (auto arguments : std::vector<std::vector<std::string>>{{}, {"setup"}}) {
    RunResult r = Mktrosk(arguments);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(Lines(r.out).at(0), "Usage: mktrosk <archive> <file> [<file> ...]");
  }
  EXPECT_EQ(Mktrosk({"--help"}).exitCode, 0);
}

}  // namespace
}  // namespace tavtest
