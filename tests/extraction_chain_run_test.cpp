// Extraction through the chains of the default configuration: the archives
// are made here by the real archivers (7z, zip, gzip, python's zipfile),
// and what tav puts in place is compared with the files they were made
// from. A program of a chain that is missing fails the test: each case
// needs the archiver that made it and the program that must unpack it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "testing/program_run.h"

namespace tavtest {
namespace {

namespace fs = std::filesystem;

bool Contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

struct ChainRuns : ::testing::Test {
  ScratchDirectory dir;
  std::string work, tree, out;

  void SetUp() override {
    work = dir.File("work");
    tree = dir.File("tree");
    out = dir.File("out");
    MakeDirectories(work);
    MakeDirectories(tree + "/sub");
    // Compressible content, so that the archivers use the method asked for
    // instead of storing.
    std::string a, b;
    for (int i = 0; i < 4000; ++i) a += "line " + std::to_string(i) + " of the first file\n";
    for (int i = 0; i < 3000; ++i) b += "row " + std::to_string(i * 7) + "\n";
    WriteFile(tree + "/a.txt", a);
    WriteFile(tree + "/sub/b.txt", b);
  }

  RunResult Run(const std::string& program, std::vector<std::string> arguments, const std::string& directory) {
    ProgramCall call;
    call.program = program;
    call.arguments = std::move(arguments);
    call.directory = directory;
    call.environment = {{"HOME", dir.path}, {"XDG_CONFIG_HOME", dir.File("config")},
                        {"PATH", std::string(TAV_BIN_DIR) + ":/usr/bin:/bin"}};
    call.unset = {"COMSPEC", "TAVENVBLOCK"};
    return RunProgram(call);
  }
  RunResult Tav(std::vector<std::string> arguments) { return Run(BuiltProgram("tav"), std::move(arguments), work); }

  void InTree(const std::string& command) {
    RunResult r = Run("/bin/sh", {"-c", command}, tree);
    ASSERT_EQ(r.exitCode, 0) << command << r.out << r.err;
  }

  // path -> content of every file below path.
  std::map<std::string, std::string> FilesBelow(const std::string& path) {
    std::map<std::string, std::string> files;
    std::error_code missing;
    for (auto& e : fs::recursive_directory_iterator(path, missing))
      if (e.is_regular_file()) files[fs::relative(e.path(), path).string()] = ReadFile(e.path().string());
    return files;
  }
};

// ZIP methods that unzip lacks go to 7z, which is named; those unzip has
// stay with it. The tree is the one the archive was made from, and the
// level that counts is the placing program's.
TEST_F(ChainRuns, ZipMethodsUnzipLacksAreUnpackedBy7z) {
  struct Case {
    const char* name;
    const char* command;  // run in the tree, makes ../work/NAME
    std::vector<std::string> options;
    const char* placedBy;  // "" for unzip itself
  } cases[] = {
      {"lzma.zip", "7z a -tzip -mm=LZMA ../work/lzma.zip a.txt sub", {}, "/7z"},
      {"ppmd.zip", "7z a -tzip -mm=PPMd ../work/ppmd.zip a.txt sub", {}, "/7z"},
      {"aes.zip", "7z a -tzip -mem=AES256 -psecret ../work/aes.zip a.txt sub", {"-Gsecret"}, "/7z"},
      {"bzip2.zip", "zip -q -r -Z bzip2 ../work/bzip2.zip a.txt sub", {}, ""},
      {"pylzma.zip",
       "python3 -c \"import zipfile; z = zipfile.ZipFile('../work/pylzma.zip', 'w', zipfile.ZIP_LZMA); "
       "z.write('a.txt'); z.write('sub/b.txt'); z.close()\"",
       {}, "/7z"},
  };
  const std::map<std::string, std::string> made = FilesBelow(tree);
  for (const Case& c : cases) {
    InTree(std::string(c.command) + " > /dev/null");
    fs::remove_all(out);
    std::vector<std::string> words = {c.name, "-x", "-p", "-W" + out, "--json"};
    words.insert(words.end(), c.options.begin(), c.options.end());
    RunResult r = Tav(words);
    EXPECT_EQ(FilesBelow(out), made) << c.name << r.err;
    EXPECT_TRUE(Contains(r.out, "\"result\":\"done\"")) << c.name << r.out;
    EXPECT_TRUE(Contains(r.out, "\"error_level\":0")) << c.name << r.out;
    if (*c.placedBy) {
      EXPECT_TRUE(Contains(r.out, std::string(c.placedBy) + "\",\"error_level\"")) << c.name << r.out;
      EXPECT_TRUE(Contains(r.err, "tavplace: unpacked by")) << c.name << r.err;
    } else {
      EXPECT_TRUE(Contains(r.out, "/unzip\",\"error_level\"")) << c.name << r.out;
      EXPECT_FALSE(Contains(r.err, "unpacked by")) << c.name << r.err;
    }
  }
}

// Each type's chain gives the tree the archive was made from, where the
// program tried before on its own did not: unar keeps the case of a DOS
// archive's names (lhasa lower-cases them) and reads "-lz5-" at level 3,
// which bsdtar, first there, cannot; arc reads the squeezed and crunched
// members that unar fails on, and a member without extension, which its
// own "*" would miss; cabextract and bsdtar unpack first where they can,
// and what cabextract cannot match (more masks than it takes) goes to the
// next; ar members, by 7z, in any case. The archives are
// made by the real archivers and make-fixtures.py.
TEST_F(ChainRuns, EachTypeGivesTheTreeItWasMadeFrom) {
  const std::string fixtures = "python3 " + std::string(TAV_SOURCE_DIR) + "/samples/fixtures/make-fixtures.py";
  // Numbers, which arc squeezes; words again and again, which it crunches.
  std::string numbers, words;
  for (int i = 1; i <= 3000; ++i) numbers += std::to_string(i) + "\n";
  for (int i = 0; i < 60; ++i) words += "the same words again " + std::to_string(i % 7) + "\n";
  const std::map<std::string, std::string> dos = {{"HELLO.TXT", "hello\r\n"}, {"SUB/DEEP.TXT", words}};
  const std::map<std::string, std::string> flat = {
      {"NUMBERS.TXT", numbers}, {"WORDS.TXT", words}, {"NOEXT", "no extension\n"}};
  const std::map<std::string, std::string> mixed = {{"hello.txt", "hello\n"}, {"sub/deep.txt", words}};
  const std::map<std::string, std::string> members = {{"short.o", "o\n"}, {"a_member_with_a_long_name.txt", words}};
  std::string noise;
  for (unsigned k = 1; noise.size() < 120000; k = k * 1103515245u + 12345u) noise += static_cast<char>(k >> 16);
  const std::map<std::string, std::string> volumes = {
      {"hello.txt", "hello\n"}, {"sub/deep.txt", numbers}, {"noise.bin", noise}};
  struct Case {
    const char* name;
    const std::map<std::string, std::string>& files;
    std::string command;  // run where the files are, makes the archive " @"
    std::vector<std::string> masks;
    std::set<std::string> expected;  // empty: every file
    const char* placedBy;
  } cases[] = {
      {"dos.lzh", dos, fixtures + " lha 1 -lh0- @ HELLO.TXT SUB/DEEP.TXT", {}, {}, "/unar"},
      {"jlha.lzh", dos, "jlha a0q @ HELLO.TXT SUB/DEEP.TXT", {}, {}, "/unar"},
      {"lz5.lzh", dos, fixtures + " lha 3 -lz5- @ HELLO.TXT SUB/DEEP.TXT", {}, {}, "/unar"},
      {"all.arc", flat, "arc a @ NUMBERS.TXT WORDS.TXT NOEXT", {}, {}, "/arc"},
      {"some.arc", flat, "arc a @ NUMBERS.TXT WORDS.TXT NOEXT", {"NOEXT"}, {"NOEXT"}, "/arc"},
      {"mszip.cab", mixed, "gcab -c -z @ hello.txt sub/deep.txt", {}, {}, "/cabextract"},
      {"masks.cab", mixed, "gcab -c -z @ hello.txt sub/deep.txt", {"hello.txt", "sub/deep.txt"}, {},
       "/unar"},
      {"long.a", members, "ar rc @ short.o a_member_with_a_long_name.txt", {}, {}, "/7z"},
      {"case.a", members, "ar rc @ short.o a_member_with_a_long_name.txt", {"short.o"}, {"short.o"}, "/7z"},
      {"made.xar", mixed, "bsdtar --format xar -cf @ hello.txt sub", {}, {}, "/bsdtar"},
      // A tar in an LZ4 stream that begins with a skippable frame, which
      // bsdtar takes for zstd's: lz4 unpacks it into bsdtar's pipe.
      {"skip.tar.lz4", mixed,
       "printf '\\120\\052\\115\\030\\004\\000\\000\\000abcd' > @ && tar -cf - hello.txt sub | lz4 -q -c >> @", {}, {},
       "/bsdtar"},
      // A tar.gz with text after its gzip stream: gzip's test warns of the
      // trailing garbage with level 2, which is no damage; bsdtar unpacks it.
      {"trailing.tar.gz", mixed, "tar -czf @ hello.txt sub && echo 'some trailing text' >> @", {}, {}, "/bsdtar"},
      // An ARJ archive in volumes of 50 kB (.arj, .a01, ...) whole.
      {"parts.arj", volumes, "arj a -r -y -v50k @ hello.txt sub/deep.txt noise.bin", {}, {}, "/arj"},
  };
  for (const Case& c : cases) {
    ScratchDirectory source;
    for (const auto& [name, content] : c.files) {
      MakeDirectories(fs::path(source.File(name)).parent_path().string());
      WriteFile(source.File(name), content);
    }
    std::string command = c.command;
    for (std::size_t at = command.find(" @"); at != std::string::npos; at = command.find(" @", at + 1))
      command.replace(at + 1, 1, work + "/" + c.name);
    RunResult made = Run("/bin/sh", {"-c", "(" + command + ") > /dev/null"}, source.path);
    ASSERT_EQ(made.exitCode, 0) << c.command << made.out << made.err;
    fs::remove_all(out);
    std::vector<std::string> words = {c.name, "-x", "-p", "-W" + out, "--json"};
    words.insert(words.end(), c.masks.begin(), c.masks.end());
    RunResult r = Tav(words);
    std::map<std::string, std::string> expected;
    for (const auto& [name, content] : c.files)
      if (c.expected.empty() || c.expected.count(name) > 0) expected[name] = content;
    EXPECT_EQ(FilesBelow(out), expected) << c.name << r.err;
    EXPECT_TRUE(Contains(r.out, "\"result\":\"done\"")) << c.name << r.out;
    EXPECT_TRUE(Contains(r.out, std::string(c.placedBy) + "\",\"error_level\":0")) << c.name << r.out;
  }
}

// A single compressed file is named after the archive less the
// compressor's extension, else less its last extension, else with ".out"
// added: never with a trailing dot, and a name without extension unpacks.
TEST_F(ChainRuns, ASingleCompressedFileIsNamedAfterTheArchive) {
  struct Case {
    const char* archive;
    bool intoOther;  // -W: another directory than the archive's
    const char* unpacked;
  } cases[] = {
      {"a.txt.gz", false, "a.txt"},
      {"data.foo", false, "data"},
      {"download", false, "download.out"},
      {"download", true, "download"},
      {"Report.TXT.GZ", false, "Report.TXT"},
  };
  for (const Case& c : cases) {
    ScratchDirectory here;
    WriteFile(here.File("member"), "one file\n");
    RunResult made = Run("/bin/sh", {"-c", "gzip -c < member > '" + here.File(c.archive) + "'; rm member"}, here.path);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // tav unpacks into the current directory, the archive's, unless -W
    // names another.
    std::vector<std::string> words = {c.archive, "-x"};
    std::string target = c.intoOther ? here.File("other") : here.path;
    if (c.intoOther) words.push_back("-W" + target);
    RunResult r = Run(BuiltProgram("tav"), words, here.path);
    EXPECT_FALSE(Contains(r.out + r.err, "Bad command")) << c.archive << r.out << r.err;
    EXPECT_EQ(ReadFile(target + "/" + c.unpacked), "one file\n") << c.archive << r.out << r.err;
    EXPECT_EQ(ReadFile(here.File(c.archive)).substr(0, 2), "\x1f\x8b") << c.archive;  // the archive stays
    EXPECT_FALSE(fs::exists(target + "/" + std::string(c.unpacked) + ".")) << c.archive;
  }
}

// An unarchiver that ends with level 0 having put no file in place, with no
// masks given, has failed, and says so; in --json too. With masks, or for
// an action that unpacks nothing (a test), level 0 is success. The
// "unarchiver" is true(1), under tavplace like every extracting program.
TEST_F(ChainRuns, NothingUnpackedIsAFailure) {
  const std::string config = dir.File("config/tav");
  MakeDirectories(config);
  WriteFile(config + "/TAV.DAT",
            "; A type whose program unpacks nothing.\n"
            "Nothing\n"
            "TRUE TAVPLACE\n"
            "0\n"
            "#78#79#84#72 ;== nothing archive\n"
            "#ALT #OUT @OWR(,-k) #UNP #OFN #MSK\n"
            "#ALT #TMP #UNP #OFN\n"
            "*\n"
            "*\n"
            ".NTH\n"
            "; end\n");
  ASSERT_EQ(Run(BuiltProgram("tav"), {"-C"}, config).exitCode, 7);
  WriteFile(work + "/a.nth", "NOTHING here\n");
  struct Case {
    std::vector<std::string> words;
    bool failed;
  } cases[] = {
      {{"a.nth", "-x"}, true},
      {{"a.nth", "-x", "-p"}, true},
      {{"a.nth", "-r", "-Wout"}, true},
      {{"a.nth", "-x", "a.txt"}, false},
      {{"a.nth", "-t"}, false},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& w : c.words) shown += w + " ";
    RunResult r = Tav(c.words);
    EXPECT_EQ(Contains(r.out, ":-( TRUE unpacked nothing.\n"), c.failed) << shown << r.out << r.err;
    EXPECT_EQ(Contains(r.out, "unarchiver runs reported errors."), c.failed) << shown << r.out;
    EXPECT_FALSE(Contains(r.out, "ended with error level")) << shown << r.out;
    std::vector<std::string> words = c.words;
    words.push_back("--json");
    RunResult j = Tav(words);
    EXPECT_EQ(Contains(j.out, "\"result\":\"unpacked nothing\""), c.failed) << shown << j.out;
    EXPECT_EQ(Contains(j.out, "\"result\":\"done\""), !c.failed) << shown << j.out;
    EXPECT_TRUE(Contains(j.out, "\"error_level\":0")) << shown << j.out;
  }
}

// The RAR archives of a public test suite (TAV_FIXTURES names the folder
// that holds their rar/; without it the test fails): where unar fails (solid RAR
// 5, some RAR 5 with directories) the chain's next program gives the tree,
// and tav's tree is the one the program that gets the file right makes on
// its own.
TEST_F(ChainRuns, RarArchivesOfAPublicSuiteGetTheBestTree) {
  const char* given = std::getenv("TAV_FIXTURES");
  const std::string fixtures = (given != nullptr ? given : std::string(TAV_SOURCE_DIR) + "/../shared/fixtures") + "/rar";
  ASSERT_TRUE(fs::exists(fixtures + "/rar5-solid.rar")) << "no RAR fixtures in " << fixtures << " (set TAV_FIXTURES)";
  struct Case {
    const char* archive;
    std::vector<std::string> options;
    std::vector<std::string> reference;  // the program that gets it right, run in an empty directory
  } cases[] = {
      {"rar5-solid.rar", {}, {"bsdtar", "-xf"}},
      {"rar5-subdirs.rar", {}, {"bsdtar", "-xf"}},
      {"rar3-solid.rar", {}, {"unar", "-q", "-D"}},
      {"rar3-subdirs.rar", {}, {"unar", "-q", "-D"}},
      {"rar3-vols.part1.rar", {}, {"unar", "-q", "-D"}},
      {"rar5-vols.part1.rar", {}, {"unar", "-q", "-D"}},
      {"rar5-psw.rar", {"-Gpassword"}, {"unar", "-q", "-D", "-p", "password"}},
  };
  for (const Case& c : cases) {
    const std::string archive = fixtures + "/" + c.archive;
    ScratchDirectory reference;
    std::vector<std::string> words(c.reference.begin() + 1, c.reference.end());
    words.push_back(archive);
    Run("/usr/bin/" + c.reference[0], words, reference.path);
    const std::map<std::string, std::string> best = FilesBelow(reference.path);
    ASSERT_FALSE(best.empty()) << c.archive << ": " << c.reference[0] << " unpacked nothing";
    fs::remove_all(out);
    std::vector<std::string> tav = {archive, "-x", "-p", "-W" + out};
    tav.insert(tav.end(), c.options.begin(), c.options.end());
    RunResult r = Tav(tav);
    EXPECT_EQ(FilesBelow(out), best) << c.archive << r.out << r.err;
    EXPECT_FALSE(Contains(r.out, "ended with error level")) << c.archive << r.out;
  }
}

}  // namespace
}  // namespace tavtest
