// Runs of --nested: the archives that an extraction gives are extracted in
// turn, each into its own directory beside it, to a depth of 8, under a
// guard on the unpacked bytes and the free space. The archives are made
// here by zip and tar; the JSON lines are read back by python3.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "testing/program_run.h"

namespace tavtest {
namespace {

namespace fs = std::filesystem;

bool Contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

int Count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

struct NestedRuns : ::testing::Test {
  ScratchDirectory dir;
  std::string work;

  void SetUp() override {
    work = dir.File("work");
    MakeDirectories(work);
    MakeDirectories(dir.File("bin"));
  }

  // A shell command in the work directory (the archivers, and tav behind
  // a guard against a run that never ends).
  RunResult Shell(const std::string& command) {
    ProgramCall call;
    call.program = "/bin/sh";
    call.arguments = {"-c", command};
    call.directory = work;
    call.environment = {{"HOME", dir.path}, {"XDG_CONFIG_HOME", dir.File("config")},
                        {"PATH", dir.File("bin") + ":" + PathWithBuiltPrograms()}};
    call.unset = {"COMSPEC", "TAVENVBLOCK"};
    return RunProgram(call);
  }
  void Make(const std::string& command) { ASSERT_EQ(Shell(command).exitCode, 0) << command; }
  RunResult Tav(const std::string& words) { return Shell("exec timeout -s KILL 600 tav " + words); }

  // Each JSON line as python3 reads it: the keys asked, "key=value".
  std::vector<std::string> Json(const std::string& out, const std::string& keys) {
    WriteFile(dir.File("lines.json"), out);
    RunResult r = Shell(
        "python3 -c 'import sys, json\n"
        "for line in open(sys.argv[1], encoding=\"utf-8\"):\n"
        "    o = json.loads(line)\n"
        "    print(\" \".join(k + \"=\" + json.dumps(o.get(k, \"missing\")) for k in sys.argv[2].split()))' " +
        dir.File("lines.json") + " '" + keys + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err << out;
    return Lines(r.out);
  }
};

// A zip inside a tar.gz inside a zip, beside a damaged zip: every level is
// unpacked into its own directory, the inner archives stay, the compressed
// tar counts as one archive, and the damaged one's failure is told (it is
// cut inside its second member, so that no program of the chain unpacks
// it whole).
TEST_F(NestedRuns, ZipInTarGzInZip) {
  Make("mkdir -p t/in t/mid t/out && echo inner > t/in/a.txt && echo second > t/in/b.txt && "
       "(cd t/in && zip -q ../mid/inner.zip a.txt b.txt) && echo mid > t/mid/m.txt && "
       "tar -czf t/out/mid.tar.gz -C t/mid inner.zip m.txt && echo outer > t/out/o.txt && "
       "head -c 60 t/mid/inner.zip > t/out/bad.zip && (cd t/out && zip -q ../../outer.zip mid.tar.gz o.txt bad.zip)");
  RunResult r = Tav("outer.zip -x --nested -Wout --json");
  std::vector<std::string> objects = Json(r.out, "path inside result unpacked_to");
  const std::string out = work + "/out/outer";
  ASSERT_EQ(objects.size(), 4u) << r.out << r.err;
  EXPECT_EQ(objects[0], "path=\"" + work + "/outer.zip\" inside=null result=\"done\" unpacked_to=\"" + out + "\"");
  EXPECT_TRUE(Contains(objects[1], "path=\"" + out + "/bad.zip\" inside=\"" + work + "/outer.zip\" result=\"done\""))
      << objects[1];
  EXPECT_TRUE(Contains(objects[2], "path=\"" + out + "/mid.tar.gz\" inside=\"" + work + "/outer.zip\" result=\"done\""))
      << objects[2];
  EXPECT_TRUE(Contains(objects[3], " inside=\"" + out + "/mid.tar.gz\" result=\"done\" unpacked_to=\"")) << objects[3];
  // The zip came out of the compressed tar directly, not out of a tar of it.
  std::string innerZip = objects[3].substr(6, objects[3].find("\" inside=") - 6);
  EXPECT_EQ(fs::path(innerZip).filename(), "inner.zip");
  std::string innerTo = objects[3].substr(objects[3].rfind("unpacked_to=\"") + 13);
  innerTo.pop_back();
  EXPECT_EQ(ReadFile(innerTo + "/a.txt"), "inner\n");
  EXPECT_EQ(ReadFile(innerTo + "/b.txt"), "second\n");
  for (const std::string& kept : {out + "/mid.tar.gz", out + "/bad.zip", innerZip, out + "/o.txt"})
    EXPECT_TRUE(fs::is_regular_file(kept)) << kept;
  EXPECT_TRUE(Contains(r.err, ":-( UNZIP ended with error level")) << r.err;
  EXPECT_TRUE(Contains(r.err, ":-( 1 of 4 unarchiver runs reported errors.")) << r.err;
}

// A chain of archives nine deep below the outer one: eight levels are
// unpacked, the ninth is kept as it is and named.
TEST_F(NestedRuns, ChainStopsAtDepthEight) {
  std::string make = "echo leaf > leaf.txt && zip -q c9.zip leaf.txt";
  for (int k = 8; k >= 0; --k)
    make += " && echo " + std::to_string(k) + " > n" + std::to_string(k) + ".txt && zip -q -m c" +
            std::to_string(k) + ".zip c" + std::to_string(k + 1) + ".zip n" + std::to_string(k) + ".txt";
  Make(make + " && rm leaf.txt");
  RunResult r = Tav("c0.zip -x --nested -Wout --json");
  std::vector<std::string> objects = Json(r.out, "path result");
  ASSERT_EQ(objects.size(), 10u) << r.out << r.err;
  for (int k = 0; k < 9; ++k) EXPECT_TRUE(Contains(objects[k], "result=\"done\"")) << objects[k];
  EXPECT_TRUE(Contains(objects[9], "/c9.zip\" result=\"too deep\"")) << objects[9];
  EXPECT_TRUE(Contains(r.err, ":-( not unpacked: nested more than 8 deep: ")) << r.err;
  std::set<std::string> leaves, chain;
  for (auto& e : fs::recursive_directory_iterator(work + "/out")) {
    if (e.path().filename() == "leaf.txt") leaves.insert(e.path().string());
    if (e.path().filename() == "c9.zip") chain.insert(e.path().string());
  }
  EXPECT_TRUE(leaves.empty());
  EXPECT_EQ(chain.size(), 1u);
}

// A small zip of zips of zeros: the guard stops at 100 times the outer
// archive's size, and nothing more is unpacked.
TEST_F(NestedRuns, NestedBombStoppedByTheGuard) {
  Make("mkdir b && for i in 1 2 3 4; do head -c 8000000 /dev/zero > b/zero$i && (cd b && zip -q -m z$i.zip zero$i); "
       "done && (cd b && zip -q ../bomb.zip z1.zip z2.zip z3.zip z4.zip)");
  RunResult r = Tav("bomb.zip -x --nested -Wout");
  EXPECT_TRUE(Contains(r.out, ":-( unpacking stopped: more than 100 times the archive's size unpacked (")) << r.out;
  EXPECT_EQ(Count(r.out, "processing file : "), 2) << r.out;
  std::uintmax_t unpacked = 0;
  for (auto& e : fs::recursive_directory_iterator(work + "/out"))
    if (e.is_regular_file() && e.path().filename().string().rfind("zero", 0) == 0) unpacked += e.file_size();
  EXPECT_LE(unpacked, 8000000u);
}

// The guard stops an unarchiver that goes on writing, by the unpacked
// bytes and by the free space of the target's file system (a small one of
// its own), and names where its files are kept.
TEST_F(NestedRuns, GuardStopsARunningUnarchiver) {
  WriteFile(work + "/ENDLESS.DAT", ReadFile(std::string(TAV_SOURCE_DIR) + "/tests/configs/ENDLESS.DAT"));
  ASSERT_EQ(Tav("-c./endless").exitCode, 7);
  WriteFile(dir.File("bin/tavendless"), "#!/bin/sh\nwhile :; do head -c 65536 /dev/zero; done > \"$2/grow\"\n");
  chmod(dir.File("bin/tavendless").c_str(), 0755);
  WriteFile(work + "/small.end", "ENDLESS\n");
  Make("printf ENDLESS > big.end && head -c 1000000 /dev/zero >> big.end");
  // Both targets are small file systems of their own, so that a guard
  // that failed to stop the writer could not fill the disk.
  for (const char* target : {"out", "small"}) {
    MakeDirectories(work + "/" + target);
    ASSERT_EQ(mount("tavtest", (work + "/" + target).c_str(), "tmpfs", 0, *target == 'o' ? "size=64m" : "size=4m"), 0)
        << "mounting a tmpfs needs root";
  }
  struct Case {
    const char* words;
    const char* target;
    const char* why;
  } cases[] = {
      {"small.end -u./endless -x --nested -Wout", "out", "more than 100 times the archive's size unpacked"},
      {"big.end -u./endless -x --nested -Wsmall", "small", "less than 5% of the file system of "},
  };
  for (const Case& c : cases) {
    RunResult r = Tav(c.words);
    EXPECT_NE(r.exitCode, 137) << c.words << ": the run did not end";
    EXPECT_TRUE(Contains(r.out, std::string(":-( unpacking stopped: ") + c.why)) << c.words << "\n" << r.out;
    EXPECT_TRUE(Contains(r.out, ":-( unpacked files kept in " + work + "/" + c.target + "/.tav-")) << r.out;
    std::vector<std::string> kept = ListDirectory(work + "/" + c.target);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(fs::exists(work + "/" + c.target + "/" + kept[0] + "/grow"));
  }
  for (const char* target : {"out", "small"}) EXPECT_EQ(umount((work + "/" + target).c_str()), 0);
}

// A private directory whose path would pass the 255 characters that the
// output path of a script holds is not made: cut, it would be another
// directory, and the unarchiver would unpack where nobody looks.
TEST_F(NestedRuns, FreshDirectoryPastThePathLimitIsRefused) {
  Make("echo a > a.txt && echo b > b.txt && zip -q -m a.zip a.txt b.txt");
  const std::string target = work + "/" + std::string(250 - work.size() - 1, 'd');
  for (const char* option : {"--fresh", "--nested"}) {
    RunResult r = Tav("a.zip -x " + std::string(option) + " -W" + target);
    EXPECT_TRUE(Contains(r.out, ":-( extraction refused: a path would pass the system's limits !")) << option << r.out;
    EXPECT_EQ(ListDirectory(work), (std::vector<std::string>{"a.zip", target.substr(work.size() + 1)})) << option;
    EXPECT_EQ(ListDirectory(target), std::vector<std::string>{}) << option;
  }
}

// An archive found inside a read-only one keeps the permissions it came out
// with: what is put back after its unarchiver ran is its own attributes,
// never those of the archive it came out of.
TEST_F(NestedRuns, AnInnerArchiveKeepsItsOwnPermissions) {
  Make("echo a > a.txt && tar -czf inner.tar.gz a.txt && rm a.txt && zip -q -m outer.zip inner.tar.gz && "
       "chmod 0444 outer.zip");
  RunResult r = Tav("outer.zip -x --nested -Wout");
  EXPECT_TRUE(Contains(r.out, ":-) matched 2 files, prepared 2 file extractions")) << r.out << r.err;
  const std::string inner = work + "/out/inner.tar.gz";
  struct stat st {};
  ASSERT_EQ(stat(inner.c_str(), &st), 0) << r.out;
  EXPECT_EQ(st.st_mode & 0200, 0200u) << r.out;
  EXPECT_EQ(ReadFile(work + "/out/a.txt"), "a\n");
}

}  // namespace
}  // namespace tavtest
