// Runs of tav with the default configuration (config/TAV.DAT, compiled
// beside the built programs) on the samples that samples/make-samples.sh
// makes with the real archivers, and on the hand-built fixtures of
// samples/fixtures. Each type is identified, listed, tested, viewed and
// unpacked through the generated script and the unarchiver named in
// TAV.DAT. A case whose unarchiver (or archiver) is missing on this machine
// fails: packages/debian.txt promises all of them, and the README's
// commands install them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "made_samples.h"
#include "testing/program_run.h"

namespace tavtest {
namespace {

namespace fs = std::filesystem;

std::string Sample(const std::string& name) { return SamplesDirectory() + "/" + name; }
std::string Member(const std::string& name) { return Sample("members/" + name); }


// Every regular file below a directory, as relative paths.
std::set<std::string> FilesBelow(const std::string& dir) {
  std::set<std::string> files;
  for (auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), dir).string());
  return files;
}

std::string FileStructure(const RunResult& r) {
  for (auto& line : Lines(r.out))
    if (line.rfind("file structure  : ", 0) == 0) return line.substr(18);
  return "";
}

bool Contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

bool ContainsNoCase(std::string text, std::string piece) {
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  return Contains(lower(text), lower(piece));
}

// What the unarchiver wrote: the output between the per-file report and the
// summary line.
std::string UnarchiverOutput(const RunResult& r) {
  std::string::size_type start = r.out.find("file structure  : ");
  std::string::size_type end = r.out.rfind(":-");
  if (start == std::string::npos || end == std::string::npos || end < start) return r.out + r.err;
  return r.out.substr(start, end - start) + r.err;
}

const std::set<std::string> kTree = {"hello.txt", "MixedCase.Txt", "notes", "sub/deep.txt"};
const std::set<std::string> kFlat = {"hello.txt", "MixedCase.Txt", "notes", "deep.txt"};
const std::set<std::string> kSingle = {"hello.txt"};
const std::string kLastLine = "Hello from the TAV samples, line 40 of 40.";

// One extractable sample. flat and tree are the files that extraction
// without and with paths give (empty: the action is not offered).
struct ExtractCase {
  const char* file;
  const char* typeName;
  const char* description;
  std::vector<const char*> tools;  // the archiver that made it and the unarchivers
  std::set<std::string> flat;
  std::set<std::string> tree;
  const char* listed;  // a text the listing shows
  bool viewed = true;  // false: the unarchiver cannot write a member to standard output
};

std::vector<ExtractCase> ExtractCases() {
  // An LHA archive's makers and the programs of the LHA chains.
  auto lha = [](std::vector<const char*> tools) {
    tools.insert(tools.end(), {"unar", "lhasa", "bsdtar", "7z"});
    return tools;
  };
  return {
      {"sample.zip", "ZIP", "ZIP archive, version 2.0 to extract, 4 entries, first one deflated",
       {"zip", "unzip"}, kFlat, kTree, "sub/deep.txt"},
      {"zipsfx.exe", "ZIP", "ZIP self-extractor (DOS program), version 2.0 to extract, archive at 48",
       {"zip", "unzip"}, kFlat, kTree, "sub/deep.txt"},
      {"zipsfx.bin", "ZIP", "ZIP self-extractor (ELF program), version 2.0 to extract, archive at ",
       {"zip", "unzip", "unzipsfx"}, kFlat, kTree, "sub/deep.txt"},
      {"sample.jar", "ZIP", "Java archive (JAR), version 1.0 to extract", {"zip", "unzip"},
       {"MANIFEST.MF", "hello.txt"}, {"META-INF/MANIFEST.MF", "hello.txt"}, "META-INF/MANIFEST.MF"},
      {"sample.7z", "7-Zip", "7-Zip archive, format 0.4", {"7z", "unar"}, kFlat, kTree, "sub/deep.txt"},
      {"sample.arj", "ARJ", "ARJ archive sample.arj, made by version 11 on Unix, version 1 to extract",
       {"arj"}, kFlat, kTree, "deep.txt"},
      {"arjsfx.exe", "ARJ", "ARJ self-extractor, made by version 11, archive at 48", {"arj"}, kFlat, kTree,
       "deep.txt"},
      {"sample.lzh", "LHA", "LHA archive, method -lh5-, header level 2, made on any system", lha({}), kFlat, kTree,
       "sub/deep.txt"},
      {"sample-level0.lzh", "LHA", "LHA archive, method -lh5-, header level 0", lha({}), kSingle,
       kSingle, "hello.txt"},
      {"sample-level1.lzh", "LHA", "LHA archive, method -lh5-, header level 1", lha({}), kSingle,
       kSingle, "hello.txt"},
      {"sample-lh6.lzh", "LHA", "LHA archive, method -lh6-, header level 2", lha({}), kSingle,
       kSingle, "hello.txt"},
      {"sample-lh7.lzh", "LHA", "LHA archive, method -lh7-, header level 2", lha({}), kSingle,
       kSingle, "hello.txt"},
      {"sample-lh0.lzh", "LHA", "LHA archive, method -lh0-, header level 2", lha({}), kSingle,
       kSingle, "hello.txt"},
      // Header level 3 and -lz5- at the later levels, which make-fixtures.py
      // writes from the tree.
      {"sample-level3.lzh", "LHA", "LHA archive, method -lh0-, header level 3, made on Unix", lha({"python3"}),
       kFlat, kTree, "sub/deep.txt"},
      {"sample-lz5-level1.lzh", "LHA", "LHA archive, method -lz5-, header level 1", lha({"python3"}), kFlat,
       kTree, "sub/deep.txt"},
      {"sample-lz5-level2.lzh", "LHA", "LHA archive, method -lz5-, header level 2, made on Unix",
       lha({"python3"}), kFlat, kTree, "sub/deep.txt"},
      {"sample-lz5-level3.lzh", "LHA", "LHA archive, method -lz5-, header level 3, made on Unix",
       lha({"python3"}), kFlat, kTree, "sub/deep.txt"},
      // Names as the DOS archive stores them, which lhasa lower-cases: it
      // alone unpacks PMarc's without paths.
      {"sample.lzs", "LHA", "LArc archive, method -lz4-", lha({}), {"HELLO.TXT"}, {"HELLO.TXT"}, "hello.txt"},
      // Self-extractors that their makers marked: DOS COM programs, and a
      // Windows program whose archive lies far behind its DOS stub.
      {"lhasfx.com", "LHA", "LHarc self-extractor (DOS COM program), method -lh5-, archive at 64",
       lha({"jlha", "python3"}), kFlat, kTree, "sub/deep.txt"},
      {"lhasfx2.com", "LHA", "LHarc self-extractor (DOS COM program), method -lh5-, archive at 64",
       lha({"jlha", "python3"}), kFlat, kTree, "sub/deep.txt"},
      {"larcsfx.com", "LHA", "LArc self-extractor (DOS COM program), method -lz5-, archive at 544",
       lha({"python3"}), kSingle, kSingle, "hello.txt"},
      {"lhasfxpe.exe", "LHA", "LHA self-extractor, method -lh5-, archive at 40000", lha({"jlha", "python3"}),
       kFlat, kTree, "sub/deep.txt"},
      {"sample.pma", "LHA", "PMarc archive, method -pm0-", lha({}), {"hello.txt"}, {"HELLO.TXT"}, "hello.txt"},
      {"lhasfx.exe", "LHA", "LHA self-extractor, method -lh5-, archive at ", lha({}), kFlat, kTree,
       "sub/deep.txt"},
      {"sample.arc", "ARC", "ARC archive, first member ", {"arc", "nomarch", "unar"},
       {"hello.txt", "MixCase.Txt", "notes"}, {"hello.txt", "MixCase.Txt", "notes"}, "notes"},
      {"sample.cab", "CAB", "Microsoft cabinet, format 1.3, 4 files in 1 folders, MSZIP",
       {"gcab", "cabextract", "unar", "7z", "bsdtar"}, kFlat, kTree, "deep.txt"},
      {"stored.cab", "CAB", "Microsoft cabinet, format 1.3, 1 files in 1 folders, stored",
       {"gcab", "cabextract", "unar", "7z", "bsdtar"}, kSingle, kSingle, "hello.txt"},
      {"sample.tar", "TAR", "TAR archive, GNU format, first member hello.txt (file)", {"tar"}, kFlat,
       kTree, "sub/deep.txt"},
      {"posix.tar", "TAR", "TAR archive, POSIX ustar format, first member ", {"tar", "bsdtar"}, kFlat, kTree,
       "sub/deep.txt"},
      {"v7.tar", "TAR", "TAR archive, old V7 format, first member hello.txt (file)", {"tar", "bsdtar"}, kFlat,
       kTree, "sub/deep.txt"},
      {"label.tar", "TAR", "TAR archive, GNU format, volume label TAVLABEL", {"tar", "bsdtar"}, kFlat, kTree,
       "sub/deep.txt"},
      {"old.tar", "TAR", "TAR archive, old format with blank-padded numbers, first member hello.txt (file)",
       {"python3", "tar"}, kFlat, kTree, "sub/deep.txt"},
      // A compressed tar gives the tar's members; the same compressor's
      // file without a tar gives its one file, under the archive's name.
      {"sample.tar.gz", "gzip", "gzip compressed file, made on Unix", {"gzip", "bsdtar"}, kFlat, kTree,
       "sub/deep.txt"},
      {"sample.tgz", "gzip", "gzip compressed tar archive, stored name sample.tar, made on Unix", {"gzip", "bsdtar"},
       kFlat, kTree, "sub/deep.txt"},
      {"sample.tar.bz2", "bzip2", "bzip2 compressed file", {"bzip2", "bsdtar"}, kFlat, kTree, "sub/deep.txt"},
      {"sample.tar.xz", "xz", "xz compressed file", {"xz", "bsdtar"}, kFlat, kTree, "sub/deep.txt"},
      {"sample.tar.lzma", "LZMA", "LZMA compressed file", {"xz", "bsdtar"}, kFlat, kTree, "sub/deep.txt"},
      {"sample.tar.lz", "lzip", "lzip compressed file", {"lzip.lzip", "bsdtar"}, kFlat, kTree, "sub/deep.txt"},
      {"sample.tar.zst", "zstd", "Zstandard compressed file", {"zstd", "bsdtar"}, kFlat, kTree, "sub/deep.txt"},
      {"sample.tar.Z", "compress", "compress (.Z) file", {"compress", "bsdtar"}, kFlat, kTree, "sub/deep.txt"},
      {"sample.tar.lz4", "LZ4", "LZ4 compressed file", {"lz4", "bsdtar"}, kFlat, kTree, "sub/deep.txt"},
      {"sample.tar.lzo", "lzop", "lzop compressed file", {"lzop", "bsdtar"}, kFlat, kTree, "sub/deep.txt"},
      {"sample.tar.lrz", "lrzip", "lrzip compressed file", {"lrzip", "bsdtar"}, kFlat, kTree, "sub/deep.txt"},
      {"hello.txt.lz4", "LZ4", "LZ4 compressed file, blocks of 64 KiB", {"lz4", "bsdtar"}, kSingle, kSingle,
       "hello.txt"},
      {"legacy.lz4", "LZ4", "LZ4 compressed file, legacy format", {"lz4", "bsdtar"}, {"legacy"}, {"legacy"},
       "legacy"},
      {"hello.txt.lzo", "lzop", "lzop compressed file", {"lzop", "bsdtar"}, kSingle, kSingle, "hello.txt"},
      {"hello.txt.lrz", "lrzip", "lrzip compressed file, format 0.6", {"lrzip", "bsdtar"}, kSingle, kSingle,
       "hello.txt"},
      {"skippable.zst", "zstd", "Zstandard compressed file, starting with a skippable frame", {"zstd", "bsdtar"},
       {"skippable"}, {"skippable"}, nullptr},
      {"skippable.lz4", "LZ4", "LZ4 compressed file, starting with a skippable frame", {"lz4", "bsdtar"},
       {"skippable"}, {"skippable"}, nullptr},
      // The name stored inside a gzip file is never the name it unpacks to.
      {"report.gz", "gzip", "gzip compressed file, stored name .bashrc", {"gzip", "bsdtar"}, {"report"},
       {"report"}, "report"},
      {"sample.xar", "xar", "xar archive, format 1", {"bsdtar", "unar", "7z"}, kFlat, kTree, "sub/deep.txt"},
      {"sample.warc", "WARC", "WARC web archive, version 1.0", {"bsdtar"}, {"hello.txt", "MixedCase.Txt", "notes"},
       {"hello.txt", "MixedCase.Txt", "notes"}, "notes"},
      {"padded.zip", "ZIP", "ZIP archive with data before it, 4 entries", {"zip", "unzip"}, kFlat, kTree,
       "sub/deep.txt"},
      {"hello.txt.gz", "gzip", "gzip compressed file, stored name hello.txt, made on Unix", {"gzip", "bsdtar"},
       kSingle, kSingle, "hello.txt"},
      {"hello.txt.bz2", "bzip2", "bzip2 compressed file, block size 900 kB", {"bzip2", "bsdtar"}, kSingle,
       kSingle, "hello.txt"},
      {"hello.txt.xz", "xz", "xz compressed file, check CRC64", {"xz", "bsdtar"}, kSingle, kSingle, "hello.txt"},
      {"hello.txt.lzma", "LZMA", "LZMA compressed file, dictionary 8192 KiB, size not stored",
       {"xz", "bsdtar"}, kSingle, kSingle, "hello.txt"},
      {"hello.txt.lz", "lzip", "lzip compressed file, format version 1", {"lzip.lzip", "bsdtar"}, kSingle, kSingle,
       "hello.txt"},
      {"hello.txt.zst", "zstd", "Zstandard compressed file", {"zstd", "bsdtar"}, kSingle, kSingle, "hello.txt"},
      {"hello.txt.Z", "compress", "compress (.Z) file, 16-bit codes", {"compress", "bsdtar"}, kSingle, kSingle,
       "hello.txt"},
      {"hello.tx_", "SZDD", "MS-DOS compressed file (SZDD), 1711 bytes unpacked", {"mscompress", "msexpand"},
       {"hello.tx"}, {"hello.tx"}, nullptr},
      {"sample.iso", "ISO 9660", "ISO 9660 CD image, volume \"TAVSAMPLE\"", {"genisoimage", "7z", "bsdtar"}, kFlat,
       kTree, "deep.txt"},
      {"sample-newc.cpio", "cpio", "cpio archive, new ASCII (SVR4) format", {"cpio", "7z"}, kFlat, kTree,
       "sub/deep.txt"},
      {"sample-crc.cpio", "cpio", "cpio archive, new ASCII format with CRC", {"cpio", "7z"}, kFlat, kTree,
       "sub/deep.txt"},
      {"sample-tar.cpio", "TAR", "TAR archive, old V7 format, first member hello.txt (file)", {"cpio", "bsdtar"},
       kFlat, kTree, "sub/deep.txt"},
      {"sample-odc.cpio", "cpio", "cpio archive, portable ASCII (odc) format", {"cpio", "7z"}, kFlat, kTree,
       "sub/deep.txt"},
      {"sample-bin.cpio", "cpio", "cpio archive, old binary format (little-endian)", {"cpio", "7z"}, kFlat,
       kTree, "sub/deep.txt"},
      {"sample.a", "ar", "ar archive, first member hello.txt/", {"ar", "7z"},
       {"hello.txt", "MixedCase.Txt", "notes"}, {"hello.txt", "MixedCase.Txt", "notes"}, "MixedCase.Txt"},
      // A Debian package: its three members as ar gives them, or its files
      // and control files as dpkg-deb -R does.
      {"sample.deb", "deb", "Debian binary package, format 2.0", {"dpkg-deb", "bsdtar"},
       {"debian-binary", "control.tar.xz", "data.tar.xz"},
       {"DEBIAN/control", "usr/share/doc/tav-sample/hello.txt", "usr/share/doc/tav-sample/notes"},
       "usr/share/doc/tav-sample/notes"},
      {"sample.rpm", "RPM", "RPM binary package tav-sample-1.0-1, format 3.0", {"rpmbuild", "7z"},
       kFlat,
       {"usr/share/tav-sample/hello.txt", "usr/share/tav-sample/MixedCase.Txt", "usr/share/tav-sample/notes",
        "usr/share/tav-sample/sub/deep.txt"},
       "usr/share/tav-sample/sub/deep.txt"},
      {"sample.wim", "WIM", "Windows imaging (WIM) image, version 1.13", {"7z"}, kFlat, kTree, "sub/deep.txt"},
      {"sample.sqfs", "squashfs", "squashfs 4.0 file system, gzip compressed, 6 inodes",
       {"mksquashfs", "unsquashfs", "7z"}, kFlat, kTree, "sub/deep.txt"},
      // Hand-built fixtures of types that no Debian package creates.
      {"sample4.rar", "RAR", "RAR archive, version 2.0 to extract, made on MS-DOS, first file stored",
       {"unar", "lsar"}, {}, {"hello.txt", "sub/deep.txt", "NOTES"}, "sub/deep.txt"},
      {"sample5.rar", "RAR", "RAR archive, format 5", {"unar", "lsar"}, {},
       {"hello.txt", "sub/deep.txt", "NOTES"}, "sub/deep.txt"},
      {"sample.zoo", "ZOO", "ZOO archive made by ZOO 2.10, version 2.0 to extract", {"unar", "lsar"}, {},
       {"HELLO.TXT", "NOTES"}, "NOTES"},
      {"sample.sit", "StuffIt", "StuffIt archive, version 2, 2 entries", {"unar", "lsar"}, {},
       {"Hello.txt", "Notes"}, "Notes"},
      {"sample.ace", "ACE", "ACE archive, version 1.0 to extract, made by 1.0 on MS-DOS", {"unace"},
       {"hello.txt", "deep.txt", "NOTES"}, {"hello.txt", "sub/deep.txt", "NOTES"}, "sub/deep.txt", false},
  };
}

void PrintTo(const ExtractCase& c, std::ostream* os) { *os << c.file; }

// Whether the tools and the sample are there; each one missing is a
// failure of the test.
bool ToolsAndSample(const std::vector<const char*>& tools, const std::string& sample) {
  bool ready = ToolsOnPath(std::vector<std::string>(tools.begin(), tools.end()));
  if (fs::exists(Sample(sample))) return ready;
  ADD_FAILURE() << "the sample " << sample << " is missing. " << SamplesFailure();
  return false;
}

bool IsFixture(const std::string& file) {
  return fs::exists(std::string(TAV_SOURCE_DIR) + "/samples/fixtures/" + file);
}

// The bytes a member should have: the sample tree's, or, for the fixtures,
// any non-empty content.
void ExpectMemberBytes(const std::string& dir, const std::string& name, bool fixture) {
  std::string got = ReadFile(dir + "/" + name);
  if (fixture) {
    EXPECT_FALSE(got.empty()) << name;
    return;
  }
  std::string base = fs::path(name).filename().string();
  std::string original = fs::exists(Member(base)) ? Member(base)
                         : fs::exists(Member("sub/" + base)) ? Member("sub/" + base)
                                                             : "";
  // Single compressed files unpack under the archive's name.
  for (const char* single : {"hello.tx", "report", "legacy", "skippable"})
    if (base == single) original = Member("hello.txt");
  if (!original.empty() && fs::path(name).filename() != "MANIFEST.MF")
    EXPECT_EQ(got, ReadFile(original)) << name;
  else
    EXPECT_FALSE(got.empty()) << name;
}

class ExtractableType : public ::testing::TestWithParam<ExtractCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ToolsAndSample(GetParam().tools, GetParam().file));
  }
  std::string archive() const { return Sample(GetParam().file); }
};

TEST_P(ExtractableType, IsIdentified) {
  ScratchDirectory dir;
  RunResult r = Tav({archive()}, dir.path);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(FileStructure(r).rfind(GetParam().description, 0), 0u) << FileStructure(r);
  RunResult name = Tav({archive(), "-i-"}, dir.path);
  EXPECT_EQ(FileStructure(name), GetParam().typeName);
}

TEST_P(ExtractableType, ExtractsWithoutAndWithPaths) {
  for (bool paths : {false, true}) {
    const std::set<std::string>& expected = paths ? GetParam().tree : GetParam().flat;
    ScratchDirectory dir;
    std::vector<std::string> args{archive(), "-x"};
    if (paths) args.push_back("-p");
    RunResult r = Tav(args, dir.path);
    if (expected.empty()) {
      EXPECT_TRUE(Contains(r.out, ":-( extraction option not supported !")) << r.out;
      continue;
    }
    EXPECT_TRUE(Contains(r.out, ":-) matched 1 files, prepared 1 file extractions")) << r.out;
    EXPECT_EQ(FilesBelow(dir.path), expected) << "paths " << paths << "\n" << r.out;
    for (auto& name : expected) ExpectMemberBytes(dir.path, name, IsFixture(GetParam().file));
  }
}

// An existing file is kept by -x and replaced by -r, without and with
// paths. It is older than the members, as files that an archive would
// update usually are.
TEST_P(ExtractableType, KeepsOrReplacesAnExistingFile) {
  for (bool paths : {false, true}) {
    const std::set<std::string>& expected = paths ? GetParam().tree : GetParam().flat;
    if (expected.empty()) continue;
    const std::string existing = *expected.rbegin();
    for (bool replace : {false, true}) {
      ScratchDirectory dir;
      fs::create_directories(fs::path(dir.File(existing)).parent_path());
      WriteFile(dir.File(existing), "kept\n");
      const timespec year2000[2] = {{946684800, 0}, {946684800, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, dir.File(existing).c_str(), year2000, 0), 0);
      std::vector<std::string> args{archive(), replace ? "-r" : "-x"};
      if (paths) args.push_back("-p");
      RunResult r = Tav(args, dir.path);
      // Both streams: tavplace writes its own complaints to standard error.
      const std::string where = std::string(replace ? "-r" : "-x") + " paths " + std::to_string(paths) + "\n" +
                                r.out + r.err;
      if (replace)
        ExpectMemberBytes(dir.path, existing, IsFixture(GetParam().file));
      else
        EXPECT_EQ(ReadFile(dir.File(existing)), "kept\n") << existing << " " << where;
      EXPECT_EQ(FilesBelow(dir.path), expected) << where;
      // Keeping a file is no failure.
      EXPECT_FALSE(Contains(r.out, "ended with error level")) << where;
    }
  }
}

// Into an output directory that exists, one that does not yet, one of
// several missing levels, and one typed in another case than it exists in:
// nothing lands in the current directory. The archive is named by an
// absolute path and by one relative to the current directory, since some
// scripts change into the output directory before the unarchiver runs.
TEST_P(ExtractableType, ExtractsIntoTheOutputDirectory) {
  bool paths = GetParam().flat.empty();
  struct Case {
    const char* made;   // the directory made before the run ("" none)
    const char* typed;  // the -W path, relative to the scratch directory
    const char* real;   // where the files go
  } cases[] = {
      {"out", "out", "out"},
      {"", "out", "out"},
      {"", "deep/er/out", "deep/er/out"},
      {"Out", "OUT", "Out"},
      {"Out", "OUT/new", "Out/new"},
  };
  for (const Case& c : cases) {
    for (bool relative : {false, true}) {
      ScratchDirectory dir;
      if (*c.made) fs::create_directories(dir.File(c.made));
      std::string top = fs::path(c.real).begin()->string();
      std::vector<std::string> args{relative ? "in/" + std::string(GetParam().file) : archive(), "-x",
                                    relative ? std::string("-w") + c.typed : "-w" + dir.File(c.typed)};
      if (relative) {
        fs::create_directory(dir.File("in"));
        fs::copy_file(archive(), dir.File("in/" + std::string(GetParam().file)));
      }
      if (paths) args.push_back("-p");
      RunResult r = Tav(args, dir.path);
      std::string where = std::string(c.typed) + (relative ? " relative" : "") + "\n" + r.out + r.err;
      ASSERT_TRUE(fs::is_directory(dir.File(c.real))) << where;
      EXPECT_EQ(FilesBelow(dir.File(c.real)), paths ? GetParam().tree : GetParam().flat) << where;
      std::vector<std::string> expected{top};
      if (relative) expected.insert(expected.begin() + (top < "in" ? 1 : 0), "in");
      EXPECT_EQ(ListDirectory(dir.path), expected) << where;
      EXPECT_FALSE(Contains(r.out, "ended with error level")) << where;
    }
  }
}

// An output directory that cannot be made is reported, and nothing runs.
TEST_P(ExtractableType, OutputDirectoryThatCannotBeMade) {
  ScratchDirectory dir;
  WriteFile(dir.File("file"), "in the way\n");
  RunResult r = Tav({archive(), "-x", "-p", "-w" + dir.File("file/out")}, dir.path);
  EXPECT_TRUE(Contains(r.out, ":-( output path " + dir.File("file/out") + " cannot be made !")) << r.out;
  EXPECT_TRUE(Contains(r.out, ":-( matched 1 files, prepared 0 file extractions")) << r.out;
  EXPECT_EQ(ListDirectory(dir.path), std::vector<std::string>{"file"});
  EXPECT_EQ(ReadFile(dir.File("file")), "in the way\n");
}

// With -q+ neither tav nor the unarchiver says anything: the banner alone.
TEST_P(ExtractableType, QuieterHidesTheUnarchiversOutput) {
  const std::vector<std::string> banner = {"", "TAV 1.70  the archive front end for Linux",
                                           "TAV easy util to list & unpack files.  English language edition", ""};
  for (const char* action : {"-x", "-t"}) {
    ScratchDirectory dir;
    RunResult r = Tav({archive(), action, "-p", "-q+"}, dir.path);
    EXPECT_EQ(Lines(r.out), banner) << action << "\n" << r.out;
    EXPECT_EQ(r.err, "") << action;
  }
}

TEST_P(ExtractableType, ListsTestsAndViews) {
  ScratchDirectory dir;
  RunResult list = Tav({archive(), "-l"}, dir.path);
  if (GetParam().listed) {
    EXPECT_TRUE(Contains(list.out, ":-) matched 1 files, prepared 1 file listings")) << list.out;
    EXPECT_TRUE(ContainsNoCase(UnarchiverOutput(list), GetParam().listed)) << list.out;
  }
  RunResult test = Tav({archive(), "-t"}, dir.path);
  EXPECT_TRUE(Contains(test.out, ":-) matched 1 files, prepared 1 file tests")) << test.out;
  // A sound archive gives no failure line.
  for (const RunResult* run : {&list, &test})
    EXPECT_FALSE(Contains(run->out, "unarchiver runs reported errors")) << run->out;
  // A view's standard output is the file's bytes; tav's own lines are on
  // standard error.
  RunResult view = Tav({archive(), "-d"}, dir.path);
  if (!GetParam().viewed) {
    EXPECT_TRUE(Contains(view.err, ":-( view option not supported !")) << view.err;
    EXPECT_TRUE(ListDirectory(dir.path).empty());
    return;
  }
  EXPECT_TRUE(Contains(view.err, ":-) matched 1 files, prepared 1 file views")) << view.err;
  EXPECT_FALSE(Contains(view.out, "processing file")) << view.out;
  std::string expected = IsFixture(GetParam().file)          ? "hand-built fixture"
                         : Contains(GetParam().file, ".jar") ? "Manifest-Version"
                                                             : kLastLine;
  EXPECT_TRUE(Contains(view.out, expected)) << view.out;
  EXPECT_TRUE(ListDirectory(dir.path).empty());  // none of the three writes a file
}

// A cut archive: the unarchiver's own complaint comes through the script,
// and neither testing nor extracting changes or removes the archive. SZDD
// and compress files hold no check value: msexpand and compress unpack a
// cut one as far as it goes, so only the second half holds for them (a
// tar cut inside compress data no longer looks like a tar to bsdtar, so
// compress alone tests it). A ZIP archive with data before it is known by
// its end record only, which the cut takes away.
TEST_P(ExtractableType, TruncatedArchiveGivesTheUnarchiversErrorAndLosesNothing) {
  std::string bytes = ReadFile(archive());
  const std::set<std::string> unchecked = {"hello.tx_", "hello.txt.Z", "sample.tar.Z", "padded.zip"};
  bool checked = unchecked.count(GetParam().file) == 0;
  ScratchDirectory dir;
  std::string cut = dir.File(GetParam().file);
  // tar pads its archives with zero blocks to 10 KiB: a third of a small
  // one ends in the padding, behind every member, so tar's are cut inside
  // the first member. The smallest fixtures hold a header in their first
  // third, and lhasa takes an archive that ends inside a header for a
  // complete one, so these are cut in the member's data.
  // squashfs pads its images to 4 KiB the same way: this one holds 552
  // bytes of data.
  const std::string file = GetParam().file;
  const bool plainTar = file.size() > 4 && file.compare(file.size() - 4, 4, ".tar") == 0;
  const std::size_t cutAt = plainTar                             ? 2000
                            : Contains(GetParam().file, ".sqfs") ? 300
                            : bytes.size() < 100                 ? bytes.size() * 2 / 3
                                                                 : bytes.size() / 3;
  const std::string cutBytes = bytes.substr(0, cutAt);
  WriteFile(cut, cutBytes);
  ScratchDirectory work;
  RunResult test = Tav({cut, "-t"}, work.path);
  std::string said = UnarchiverOutput(test);
  bool complained = false;
  for (const char* word : {"error", "fail", "corrupt", "unexpected", "truncated", "premature", "bad", "crc",
                           "invalid", "cannot", "can't", "not ", "end of", "damaged", "broken", "short"})
    complained = complained || ContainsNoCase(said, word);
  if (checked) {
    EXPECT_TRUE(complained) << test.out << test.err;
  }
  // Where the cut file is still taken for its type and tested, the run says
  // that the test failed, for a person and for a script. (A cut
  // self-extractor is only a program.)
  if (checked && Contains(test.out, "prepared 1 file tests")) {
    EXPECT_TRUE(Contains(test.out, " ended with error level ")) << test.out;
    EXPECT_TRUE(Contains(test.out, ":-( 1 of 1 unarchiver runs reported errors.")) << test.out;
  }
  Tav({cut, "-r", "-p"}, work.path);
  EXPECT_EQ(ReadFile(cut), cutBytes);
}

// The same archive piped into "tav -": identified and extracted from the
// private copy of standard input, which is gone afterwards. A single-file
// compressor's one file is "stdin.out": named after "stdin", the name
// standard input counts as, which it would otherwise take itself. SZDD
// names its file by the archive's extension, which "stdin" lacks: its
// template unpacks nothing then.
TEST_P(ExtractableType, ExtractsFromStandardInput) {
  if (std::string(GetParam().typeName) == "SZDD") GTEST_SKIP() << "SZDD takes its file's name from the extension";
  const bool paths = GetParam().flat.empty();
  const std::set<std::string>& expected = paths ? GetParam().tree : GetParam().flat;
  const std::string file = GetParam().file;
  const bool single = expected.size() == 1 && file.rfind(*expected.begin(), 0) == 0;
  ScratchDirectory dir, temp;
  ProgramCall call;
  call.program = "/bin/sh";
  call.arguments = {"-c", std::string("cat \"$1\" | exec tav - -x") + (paths ? " -p" : ""), "sh", archive()};
  call.directory = dir.path;
  static const ScratchDirectory home;
  call.environment = {{"HOME", home.path}, {"XDG_CONFIG_HOME", home.path}, {"TEMP", temp.path}};
  call.environment["PATH"] = PathWithBuiltPrograms();
  call.unset = {"COMSPEC", "TAVENVBLOCK"};
  RunResult r = RunProgram(call);
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "processing file : standard input\n")) << r.out;
  EXPECT_TRUE(Contains(r.out, ":-) matched 1 files, prepared 1 file extractions")) << r.out;
  EXPECT_FALSE(Contains(r.out, "ended with error level")) << r.out;
  std::set<std::string> got = FilesBelow(dir.path);
  if (single) {
    ASSERT_EQ(got.size(), 1u) << r.out;
    EXPECT_EQ(*got.begin(), "stdin.out") << r.out;
    EXPECT_EQ(ReadFile(dir.File(*got.begin())), ReadFile(Member("hello.txt")));
  } else {
    EXPECT_EQ(got, expected) << r.out;
    for (auto& name : expected) ExpectMemberBytes(dir.path, name, IsFixture(file));
  }
  EXPECT_TRUE(ListDirectory(temp.path).empty()) << "left in TEMP";
}

std::string CaseName(const ::testing::TestParamInfo<ExtractCase>& info) {
  std::string name = info.param.file;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(DefaultConfiguration, ExtractableType, ::testing::ValuesIn(ExtractCases()), CaseName);

// Masks the user gives are upper-cased by tav; the unarchivers that can
// match without regard to case still pick the named members only.
TEST(DefaultConfigurationMasks, NamedMembersOnly) {
  struct Case {
    const char* file;
    const char* tool;
  };
  for (Case c : {Case{"sample.zip", "unzip"}, Case{"sample.7z", "7z"}, Case{"sample.tar", "tar"},
                 Case{"sample.cab", "7z"}, Case{"sample.iso", "7z"}}) {
    if (!ToolsAndSample({c.tool}, c.file)) continue;
    ScratchDirectory dir;
    RunResult r = Tav({Sample(c.file), "-x", "-p", "notes", "mixedcase.txt"}, dir.path);
    EXPECT_EQ(FilesBelow(dir.path), (std::set<std::string>{"MixedCase.Txt", "notes"})) << c.file << r.out;
  }
}

// bsdtar (the compressed tars, xar, WARC, Debian packages) matches names
// as written; tavplace hands it each upper-cased mask as a pattern of both
// cases, so a member named in any case is picked, with and without paths,
// into the output directory, and a mask that matches nothing unpacks
// nothing.
TEST(DefaultConfigurationMasks, BsdtarMembersInAnyCase) {
  struct Case {
    const char* file;
    std::vector<std::string> masks;
    std::set<std::string> flat, tree;
    const char* viewed;  // a member's text, by the first mask
  };
  const std::vector<std::string> tarMasks{"mixedcase.txt", "SUB/Deep.TXT"};
  const std::set<std::string> tarFlat{"out/MixedCase.Txt", "out/deep.txt"};
  const std::set<std::string> tarTree{"out/MixedCase.Txt", "out/sub/deep.txt"};
  const char* mixed = "A member whose name is in mixed case.";
  std::vector<Case> cases;
  for (const char* file : {"sample.tar.gz", "sample.tgz", "sample.tar.bz2", "sample.tar.xz", "sample.tar.lzma",
                           "sample.tar.lz", "sample.tar.zst", "sample.tar.Z", "sample.tar.lz4", "sample.tar.lzo",
                           "sample.xar"})
    cases.push_back({file, tarMasks, tarFlat, tarTree, mixed});
  cases.push_back({"sample.warc", {"mixedcase.txt"}, {"out/MixedCase.Txt"}, {"out/MixedCase.Txt"}, mixed});
  cases.push_back({"sample.deb", {"Debian-Binary", "./usr/share/doc/tav-sample/Notes"}, {"out/debian-binary"},
                   {"out/DEBIAN/control", "out/usr/share/doc/tav-sample/notes"}, nullptr});
  for (const Case& c : cases) {
    if (!ToolsAndSample({"bsdtar"}, c.file)) continue;
    for (bool paths : {false, true}) {
      ScratchDirectory dir;
      std::vector<std::string> args{Sample(c.file), "-x", "-wout"};
      args.insert(args.end(), c.masks.begin(), c.masks.end());
      if (paths) args.push_back("-p");
      RunResult r = Tav(args, dir.path);
      EXPECT_EQ(FilesBelow(dir.path), paths ? c.tree : c.flat) << c.file << " paths " << paths << r.out << r.err;
    }
    ScratchDirectory none;
    RunResult r = Tav({Sample(c.file), "-x", "-wout", "mixedcase.tx"}, none.path);
    EXPECT_EQ(FilesBelow(none.path), std::set<std::string>{}) << c.file << r.out << r.err;
    if (!c.viewed) continue;
    ScratchDirectory view;
    RunResult shown = Tav({Sample(c.file), "-d", "Mixedcase.txt"}, view.path);
    EXPECT_TRUE(Contains(shown.out, c.viewed)) << c.file << shown.out;
    EXPECT_FALSE(Contains(shown.out, "A member in a subdirectory.")) << c.file << shown.out;
  }
  ScratchDirectory view;
  RunResult shown = Tav({Sample("sample.deb"), "-d", "*/NOTES"}, view.path);
  EXPECT_TRUE(Contains(shown.out, "A member whose name has no extension.")) << shown.out;
}

// Masks of wildcards reach the tar inside a compressed file as they are.
TEST(DefaultConfigurationMasks, TarMembersByMask) {
  for (const char* file : {"sample.tar", "sample.tar.gz", "sample.tar.zst", "sample.tar.lz", "sample.tar.lz4"}) {
    if (!ToolsAndSample({"bsdtar"}, file)) continue;
    for (bool paths : {false, true}) {
      ScratchDirectory dir;
      std::vector<std::string> args{Sample(file), "-x", "?????", "*/*"};
      if (paths) args.push_back("-p");
      RunResult r = Tav(args, dir.path);
      EXPECT_EQ(FilesBelow(dir.path), (std::set<std::string>{"notes", paths ? "sub/deep.txt" : "deep.txt"}))
          << file << r.out << r.err;
    }
    ScratchDirectory view;
    RunResult shown = Tav({Sample(file), "-d", "*/*"}, view.path);
    EXPECT_TRUE(Contains(shown.out, "A member in a subdirectory.")) << file << shown.out;
    EXPECT_FALSE(Contains(shown.out, kLastLine)) << file << shown.out;
  }
}

// SZDD names its output after the archive, less the extension's last
// character, in four places of its template. With long extensions the
// expanded template passes 255 characters; cut there, the output went to
// another file (or lost its name). Case: the extension's length.
TEST(DefaultConfigurationLongNames, OutputKeepsItsWholeName) {
  if (!ToolsAndSample({"msexpand"}, "hello.tx_")) return;
  for (std::size_t eCount : {98u, 240u}) {
    ScratchDirectory dir;
    std::string stem = "a." + std::string(eCount, 'e');
    WriteFile(dir.File(stem + "_"), ReadFile(Sample("hello.tx_")));
    fs::create_directory(dir.File("out"));
    RunResult r = Tav({stem + "_", "-x", "-Wout"}, dir.path);
    EXPECT_EQ(ListDirectory(dir.File("out")), std::vector<std::string>{stem}) << eCount << "\n" << r.out;
    EXPECT_EQ(ReadFile(dir.File("out/" + stem)), ReadFile(Member("hello.txt"))) << eCount;
  }
}

// Files over 2 GiB, sparse: the tests from the end read the real end, and
// the report gives the real size. Case: a ZIP archive whose end record was
// moved to the end of a 3 GiB file is described as the small one is; a DOS
// program of 3 GiB has an overlay of all but its image.
TEST(DefaultConfigurationLargeFiles, MeasuredFromTheirRealEnd) {
  if (!ToolsOnPath({"zip"})) return;
  const std::int64_t size = 3LL << 30;
  ScratchDirectory dir;
  WriteFile(dir.File("t1.doc"), "first document\n");
  ProgramCall zip;
  zip.program = "/usr/bin/zip";
  zip.arguments = {"-q", "-0", "small.zip", "t1.doc"};
  zip.directory = dir.path;
  ASSERT_EQ(RunProgram(zip).exitCode, 0);
  std::string small = ReadFile(dir.File("small.zip"));
  std::string endRecord = small.substr(small.size() - 22);
  {
    std::ofstream big(dir.File("big.zip"), std::ios::binary);
    big.write(small.data(), static_cast<std::streamsize>(small.size() - 22));
  }
  fs::resize_file(dir.File("big.zip"), static_cast<std::uintmax_t>(size - 22));
  {
    std::ofstream big(dir.File("big.zip"), std::ios::binary | std::ios::app);
    big.write(endRecord.data(), 22);
  }
  ASSERT_EQ(fs::file_size(dir.File("big.zip")), static_cast<std::uintmax_t>(size));
  std::string expected = FileStructure(Tav({"small.zip"}, dir.path));
  ASSERT_NE(expected.find("1 entries"), std::string::npos) << expected;
  RunResult big = Tav({"big.zip"}, dir.path);
  EXPECT_EQ(FileStructure(big), expected) << big.out;
  EXPECT_TRUE(Contains(big.out, "DOS file size   : 3221225472\n")) << big.out;

  // A DOS program: header 64 bytes, image end 100.
  WriteFile(dir.File("big.exe"), SmallDosProgram());
  fs::resize_file(dir.File("big.exe"), static_cast<std::uintmax_t>(size));
  RunResult program = Tav({"big.exe"}, dir.path);
  EXPECT_TRUE(Contains(program.out, "EXE part sizes  : header 64 bytes, image 36 bytes, overlay " +
                                        std::to_string(size - 100) + " bytes\n"))
      << program.out;
}

TEST(DefaultConfigurationPasswords, ExtractWithTheRightPasswordOnly) {
  for (auto [file, tool] : {std::pair{"secret.zip", "unzip"}, std::pair{"secret.7z", "7z"},
                            std::pair{"secret.arj", "arj"}}) {
    if (!ToolsAndSample({tool}, file)) continue;
    ScratchDirectory good;
    Tav({Sample(file), "-x", "-p", "-gsecret"}, good.path);
    EXPECT_EQ(FilesBelow(good.path), (std::set<std::string>{"hello.txt", "sub/deep.txt"})) << file;
    if (fs::exists(good.File("hello.txt"))) {
      EXPECT_EQ(ReadFile(good.File("hello.txt")), ReadFile(Member("hello.txt")));
    }
    ScratchDirectory bad;
    RunResult wrong = Tav({Sample(file), "-x", "-p", "-gwrong"}, bad.path);
    for (auto& name : FilesBelow(bad.path))
      EXPECT_NE(ReadFile(bad.File(name)), ReadFile(Member(name))) << file << " " << name;
    EXPECT_TRUE(Contains(wrong.out, " ended with error level ")) << file << wrong.out;
    EXPECT_TRUE(Contains(wrong.out, ":-( 1 of 1 unarchiver runs reported errors.")) << file << wrong.out;
  }
}

// PAK: no Debian program writes one, and the fixture's first member
// (method 11, distilled) holds made-up data; its second one is stored, so
// the templates are tried on that one by name, and the test shows the
// broken member as failed.
TEST(DefaultConfigurationPak, TemplatesReachTheStoredMember) {
  if (!ToolsAndSample({"unar", "lsar"}, "sample.pak")) return;
  const std::string hello = "Hello from a hand-built fixture.\r\n";
  ScratchDirectory dir;
  RunResult extracted = Tav({Sample("sample.pak"), "-x", "hello.txt"}, dir.path);
  EXPECT_EQ(ListDirectory(dir.path), std::vector<std::string>{"HELLO.TXT"}) << extracted.out;
  EXPECT_EQ(ReadFile(dir.File("HELLO.TXT")), hello);
  RunResult view = Tav({Sample("sample.pak"), "-d", "hello.txt"}, dir.path);
  EXPECT_TRUE(Contains(view.out, hello)) << view.out;
  RunResult list = Tav({Sample("sample.pak"), "-l"}, dir.path);
  EXPECT_TRUE(Contains(list.out, "Dist") && Contains(list.out, "NOTES") && Contains(list.out, "HELLO.TXT")) << list.out;
  RunResult test = Tav({Sample("sample.pak"), "-t"}, dir.path);
  EXPECT_TRUE(Contains(UnarchiverOutput(test), "1 failed")) << test.out;
}

// Types that are identified only: hand-built fixtures and programs.
TEST(DefaultConfigurationIdentifyOnly, FixturesAndProgramsShowTheirDescriptions) {
  struct Case {
    const char* file;
    const char* typeName;
    const char* description;
  };
  const Case cases[] = {
      {"sample.pak", "PAK", "PAK archive, first member NOTES distilled"},
      {"hello.tx_kwaj", "KWAJ", "MS-DOS compressed file (KWAJ), method stored"},
      {"sample.ha", "HA", "HA archive, 2 files, first stored (CPY)"},
      {"sample.sqz", "SQZ", "SQZ archive, format 1"},
      {"sample.hyp", "HYPER", "HYPER 2.5 archive, first file stored"},
      {"sample.uc2", "UC2", "UltraCompressor II archive with damage protection"},
      {"sample.dwc", "DWC", "DWC archive, 1 entries"},
      {"dosprog.exe", "program", "DOS program, 1 pages, 0 relocations, header of 4 paragraphs"},
      {"lzexe.exe", "packed DOS program", "DOS program packed by LZEXE 0.91"},
      {"pklite.exe", "packed DOS program", "DOS program packed by PKLITE"},
      {"exepack.exe", "packed DOS program", "DOS program packed by EXEPACK"},
      {"winpe.exe", "program", "Windows PE32 program for i386, GUI subsystem"},
      {"win16.exe", "program", "New Executable (NE) for Windows, linker 5.10"},
      {"os2lx.exe", "program", "Linear Executable (LX) for OS/2, CPU 80386"},
  };
  ScratchDirectory dir;
  for (const Case& c : cases) {
    std::string path = std::string(TAV_SOURCE_DIR) + "/samples/fixtures/" + c.file;
    RunResult r = Tav({path}, dir.path);
    EXPECT_EQ(FileStructure(r), c.description) << c.file;
    EXPECT_EQ(FileStructure(Tav({path, "-i-"}, dir.path)), c.typeName) << c.file;
  }
  // The DOS program shows how it divides: 64 header bytes, a 48-byte image,
  // the 30 bytes appended behind it.
  RunResult dos = Tav({std::string(TAV_SOURCE_DIR) + "/samples/fixtures/dosprog.exe"}, dir.path);
  EXPECT_TRUE(Contains(dos.out, "EXE part sizes  : header 64 bytes, image 48 bytes, overlay 30 bytes")) << dos.out;
  // ELF programs are listed by readelf.
  if (ToolsOnPath({"readelf"})) {
    WriteFile(dir.File("prog.elf"), ReadFile("/bin/ls"));
    RunResult elf = Tav({dir.File("prog.elf"), "-l"}, dir.path);
    EXPECT_EQ(FileStructure(Tav({dir.File("prog.elf"), "-i-"}, dir.path)), "ELF");
    EXPECT_TRUE(Contains(elf.out, ":-) matched 1 files, prepared 1 file listings")) << elf.out;
    EXPECT_TRUE(Contains(elf.out, " .text ")) << elf.out;
  }
  // With -f (types that can be unpacked only) the programs are not taken.
  RunResult fast = Tav({std::string(TAV_SOURCE_DIR) + "/samples/fixtures/winpe.exe", "-f", "-i"}, dir.path);
  EXPECT_EQ(FileStructure(fast), "unknown");
}

// The regular files that a Debian package installed, in path order: the
// same set on every machine where packages/debian.txt is installed,
// whatever else is there.
std::vector<std::string> PackageFiles(const std::string& package) {
  ProgramCall call;
  call.program = "/usr/bin/dpkg-query";
  call.arguments = {"-L", package};
  RunResult listed = RunProgram(call);
  EXPECT_EQ(listed.exitCode, 0) << package << " is not installed (packages/debian.txt lists it)";
  std::vector<std::string> files;
  for (const std::string& path : Lines(listed.out))
    if (fs::is_regular_file(fs::symlink_status(path))) files.push_back(path);
  std::sort(files.begin(), files.end());
  return files;
}

// 200 files that are no archives, taken from the files of packages that
// packages/debian.txt installs: their programs are programs, their text
// and images "???".
TEST(DefaultConfigurationNonArchives, AreNeverTakenForArchives) {
  ScratchDirectory dir;
  int programs = 0, others = 0;
  auto take = [&](const fs::path& from, bool program) {
    std::string bytes = ReadFile(from.string());
    if (bytes.size() < 16) return;
    bool elf = bytes.compare(0, 4, "\x7f" "ELF") == 0;
    if (program != elf) return;
    std::string name = (program ? "p" : "t") + std::to_string(program ? programs++ : others++) + ".dat";
    WriteFile(dir.File(name), bytes);
  };
  for (const char* package : {"coreutils", "dpkg", "tar", "gzip", "cpio", "zip", "unzip"})
    for (const std::string& path : PackageFiles(package))
      if (programs < 100 && fs::file_size(path) < 4000000) take(path, true);
  // Images first, up to 50 of them, then text up to 100 files in all.
  struct Source {
    const char* package;
    std::vector<std::string> extensions;  // empty: any but the compressed ones
    int upTo;
  };
  for (const Source& source : {Source{"cmake-data", {".png", ".gif", ".jpg", ".ico", ".bmp", ".svg"}, 50},
                               Source{"base-files", {}, 100}, Source{"libc6-dev", {".h"}, 100}}) {
    for (const std::string& path : PackageFiles(source.package)) {
      if (others >= source.upTo) break;
      std::string ext = fs::path(path).extension().string();
      // Compressed pages and documents are archives, so they are left out.
      if (ext == ".gz" || ext == ".bz2" || ext == ".xz" || ext == ".zip") continue;
      if (!source.extensions.empty() &&
          std::find(source.extensions.begin(), source.extensions.end(), ext) == source.extensions.end())
        continue;
      take(path, false);
    }
  }
  ASSERT_EQ(programs + others, 200);
  RunResult r = Tav({dir.path + "/*.DAT"}, dir.path);
  std::vector<std::string> lines = Lines(r.out);
  int checked = 0;
  for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
    if (lines[i].rfind("processing file : ", 0) != 0) continue;
    std::string name = fs::path(lines[i].substr(18)).filename().string();
    std::string structure = lines[i + 2].substr(18);
    if (name[0] == 'p') {
      EXPECT_EQ(structure.rfind("ELF ", 0), 0u) << name << ": " << structure;
    } else {
      EXPECT_EQ(structure, "unknown") << name;
    }
    ++checked;
  }
  EXPECT_EQ(checked, 200);
}

// A compressed file without extension would unpack to its own name: it is
// left as it is, whether it holds a tar or not; the tar's members still
// come out, and one file beside it gets the archive's name and ".out".
TEST(DefaultConfigurationCompressed, NoExtensionNeverReplacesTheArchive) {
  for (const char* file : {"hello.txt.gz", "hello.txt.zst", "hello.txt.lz", "sample.tar.xz"}) {
    if (!ToolsAndSample({"bsdtar"}, file)) continue;
    for (const char* action : {"-x", "-r"}) {
      ScratchDirectory dir;
      const std::string bytes = ReadFile(Sample(file));
      WriteFile(dir.File("download"), bytes);
      RunResult r = Tav({dir.File("download"), action}, dir.path);
      EXPECT_EQ(ReadFile(dir.File("download")), bytes) << file << " " << action << r.out << r.err;
      std::set<std::string> expected = {"download"};
      if (Contains(file, ".tar")) expected.insert(kFlat.begin(), kFlat.end());
      else expected.insert("download.out");
      // Found only where the search takes a name without a dot for a file.
      if (Contains(r.out, ":-) matched 1 files")) {
        EXPECT_EQ(FilesBelow(dir.path), expected) << file << " " << action << r.out << r.err;
      }
    }
  }
}

// What the compressed data holds decides the result, with every length of
// compressor extension. Lines of one word each are one file, though bsdtar
// would take them for an mtree description and make an empty file of each
// line. A tar cut inside its second member and a mask that matches nothing
// are failures, never the one file. A name that says tar ("v-1.2.tar.gz")
// is read as a tar alone, so plain text under it is a failure too.
TEST(DefaultConfigurationCompressed, WhatTheDataHoldsDecidesTheResult) {
  struct Compressor {
    const char* program;
    const char* command;
    const char* extension;
  };
  const Compressor compressors[] = {{"gzip", "gzip -c", "gz"},
                                    {"bzip2", "bzip2 -c", "bz2"},
                                    {"xz", "xz --format=lzma -c", "lzma"},
                                    {"compress", "compress -c", "Z"}};
  const std::string tar = "tar -cf data first.txt second.bin";
  const std::string cut = "tar -cf whole first.txt second.bin && head -c 6000 whole > data";
  struct Case {
    const char* name;  // the archive's name before the compressor's extension
    std::string data;  // a shell command that writes the data to compress
    const char* action;
    std::vector<std::string> masks;
    std::set<std::string> files;  // what the run leaves in its directory
    bool failed;
    const char* never = "";  // for a cut tar: the one file, which must not come
  };
  const std::vector<Case> cases = {
      {"numbers", "seq 1 40 > data", "-x", {}, {"numbers"}, false},
      {"numbers", "seq 1 40 > data", "-r", {}, {"numbers"}, false},
      {"table.csv", "printf 'id,name\\n1,ann\\n2,bob\\n' > data", "-x", {}, {"table.csv"}, false},
      {"v-1.2.tar", tar, "-x", {}, {"first.txt", "second.bin"}, false},
      {"v-1.2.tar", tar, "-x", {"NONE.TXT"}, {}, true},
      {"v-1.2.tar", "echo some plain text > data", "-x", {}, {}, true},
      {"v-1.2.tar", "echo some plain text > data", "-t", {}, {}, true},
      {"cut.tar", cut, "-x", {}, {}, true, "cut.tar"},
      {"cut.tar", cut, "-t", {}, {}, true},
      {"cut", cut, "-x", {}, {}, true, "cut"},
  };
  for (const Compressor& z : compressors) {
    if (!ToolsOnPath({z.program, "tar", "bsdtar"})) continue;
    for (const Case& c : cases) {
      ScratchDirectory dir;
      fs::create_directories(dir.File("m"));
      WriteFile(dir.File("m/first.txt"), "The first member, whole.\n");
      std::string archive = dir.File(std::string(c.name) + "." + z.extension);
      ProgramCall make;
      make.program = "/bin/sh";
      make.directory = dir.File("m");
      make.arguments = {"-c", "head -c 20000 /dev/urandom > second.bin && " + c.data + " && " + z.command +
                                  " data > '" + archive + "'"};
      RunResult made = RunProgram(make);
      ASSERT_EQ(made.exitCode, 0) << made.err;
      fs::create_directories(dir.File("run"));
      std::vector<std::string> args{archive, c.action};
      args.insert(args.end(), c.masks.begin(), c.masks.end());
      RunResult r = Tav(args, dir.File("run"));
      const std::string what = fs::path(archive).filename().string() + " " + c.action + "\n" + r.out + r.err;
      EXPECT_TRUE(Contains(r.out, ":-) matched 1 files")) << what;
      EXPECT_EQ(Contains(r.out, " ended with error level "), c.failed) << what;
      if (*c.never) {
        EXPECT_FALSE(fs::exists(dir.File("run/" + std::string(c.never)))) << what;
        continue;
      }
      EXPECT_EQ(FilesBelow(dir.File("run")), c.files) << what;
      if (c.files.size() == 1 && !c.failed) {
        EXPECT_EQ(ReadFile(dir.File("run/" + *c.files.begin())), ReadFile(dir.File("m/data"))) << what;
      }
    }
  }
}

// A tar that tries to write outside its target: a symbolic link to a
// directory outside and a member through it, a member "../x", an absolute
// member; and in the target a link planted under a member's name. Plain
// and compressed, with every extract and replace action, into -W and into
// the current directory: nothing outside changes.
TEST(DefaultConfigurationHostileTar, NothingIsWrittenOutsideTheTarget) {
  if (!ToolsOnPath({"bsdtar", "tar"})) return;
  ScratchDirectory dir;
  const std::string outside = dir.File("outside");
  fs::create_directories(outside);
  fs::create_directories(dir.File("make"));
  WriteFile(dir.File("make/x"), "from the archive\n");
  ProgramCall make;
  make.program = "/bin/sh";
  make.directory = dir.File("make");
  make.arguments = {"-c",
                    "ln -s '" + outside + "' link && tar -cf ../hostile.tar link && "
                    "tar --transform='s,^,link/,' -rf ../hostile.tar x && "
                    "tar --transform='s,^,../,' -rf ../hostile.tar x && "
                    "tar --transform='s,^," + outside + "/abs-,' -rPf ../hostile.tar x && "
                    "gzip -c ../hostile.tar > ../hostile.tar.gz && zstd -q -c ../hostile.tar > ../hostile.tar.zst"};
  RunResult made = RunProgram(make);
  ASSERT_EQ(made.exitCode, 0) << made.err;
  WriteFile(outside + "/x", "canary\n");
  for (const char* archive : {"hostile.tar", "hostile.tar.gz", "hostile.tar.zst"}) {
    for (const char* action : {"-x", "-r"}) {
      for (bool paths : {false, true}) {
        for (bool intoW : {false, true}) {
          const std::string work = dir.File("run");
          fs::remove_all(work);
          const std::string target = intoW ? work + "/out" : work;
          fs::create_directories(target);
          fs::create_symlink(outside + "/x", target + "/x");  // planted under a member's name
          std::vector<std::string> args{dir.File(archive), action};
          if (paths) args.push_back("-p");
          if (intoW) args.push_back("-w" + target);
          RunResult r = Tav(args, work);
          const std::string what = std::string(archive) + " " + action + (paths ? " -p" : "") + (intoW ? " -w" : "");
          EXPECT_EQ(ReadFile(outside + "/x"), "canary\n") << what << r.out << r.err;
          EXPECT_EQ(ListDirectory(outside), std::vector<std::string>{"x"}) << what << r.out << r.err;
          EXPECT_FALSE(fs::exists(dir.File("x"))) << what;  // the "../x" of the current directory
          if (intoW) {
            EXPECT_FALSE(fs::exists(work + "/x")) << what;  // the "../x" of -W
          }
        }
      }
    }
  }
  // A Debian package's control files go to DEBIAN/: a link of that name
  // planted in the target stays with -x and is replaced with -r, never
  // followed.
  if (!fs::exists(Sample("sample.deb"))) return;
  for (const char* action : {"-x", "-r"}) {
    const std::string work = dir.File("run");
    fs::remove_all(work);
    fs::create_directories(work);
    fs::create_directory_symlink(outside, work + "/DEBIAN");
    RunResult r = Tav({Sample("sample.deb"), action, "-p"}, work);
    EXPECT_EQ(ListDirectory(outside), std::vector<std::string>{"x"}) << action << r.out << r.err;
    if (std::string(action) == "-x") {
      EXPECT_TRUE(fs::is_symlink(work + "/DEBIAN")) << action << r.out;
    } else {
      EXPECT_TRUE(fs::exists(work + "/DEBIAN/control") && !fs::is_symlink(work + "/DEBIAN")) << action << r.out;
    }
  }
}

// Variants that no Debian program writes, as their first bytes: each is
// taken for its type, with the description that tells it apart.
TEST(DefaultConfigurationVariants, StartsOfOtherArchivesAreKnown) {
  struct Case {
    std::string bytes;
    const char* description;
  };
  auto header = [](std::size_t at, const std::string& piece) {
    std::string block(512, '\0');
    block.replace(at, piece.size(), piece);
    return block;
  };
  // The header of a DOS program whose image (80 pages) runs past the end
  // of the file, as a Windows program's DOS stub never does, with a maker's
  // mark in it; an LHA header and a LArc one; a record of 1024 bytes that
  // begins with a type.
  auto mz = [](std::size_t markAt, const std::string& mark) {
    std::string program = std::string("MZ\x40\0\x50\0", 6) + std::string(58, '\0');
    program.replace(markAt, mark.size(), mark);
    return program;
  };
  const std::string lha = std::string("\x30\x00-lh5-", 7) + std::string(60, '\0');
  const std::string larc = std::string("\x30\x00-lz5-", 7) + std::string(60, '\0');
  auto at = [](std::size_t magicAt, const std::string& magic, const std::string& type) {
    std::string record(1024, '\0');
    record.replace(0, type.size(), type);
    record.replace(magicAt, magic.size(), magic);
    return record;
  };
  std::string continued = header(0, "bash");
  continued.replace(124, 12, "00004624760");
  continued.replace(148, 9, std::string("003455\0 M", 9));
  const Case cases[] = {
      {std::string("Rar!\x1a\x07\x01\x00\x11\x22\x33\x44\x0c\x04\x00\x00", 16) + std::string(40, 'x'),
       "RAR archive, format 5, encrypted headers"},
      {std::string("Rar!\x1a\x07\x01\x00\x11\x22\x33\x44\x0c\x02\x00\x00", 16) + std::string(40, 'x'),
       "RAR archive, format 5"},
      {std::string("Rar!\x1a\x07\x00\x11\x22\x74\x00\x00", 12) + std::string(40, 'x'), "RAR archive, format 1.5-4"},
      {std::string("RE~^\x00\x01", 6) + std::string(40, 'x'), "RAR archive, format 1.4"},
      {std::string("PK00PK\x03\x04\x14\x00\x00\x00\x08\x00", 14) + std::string(40, 'x'),
       "ZIP archive, split in one part (spanning marker \"PK00\"), version 2.0 to extract"},
      {std::string("\x51\x2a\x4d\x18\x04\x00\x00\x00TAV!", 12) + std::string(40, 'x'),
       "Zstandard or LZ4 compressed file, starting with a skippable frame"},
      {std::string("\x27\xb5\x2f\xfd\x00", 5) + std::string(40, 'x'), "Zstandard compressed file, legacy format"},
      {std::string("\x71\xc7\x01\x00", 4) + std::string(40, 'x'), "cpio archive, old binary format (big-endian)"},
      {std::string("\x37\xa4\x30\xec\xd4\x80\x5c\x59", 8) + std::string(40, 'x'), "Zstandard dictionary"},
      {std::string("xar!\x00\x1c\x00\x02", 8) + std::string(40, 'x'), "xar archive, header of 28 bytes"},
      {continued, "TAR archive, GNU format, continued from an earlier volume: bash"},
      {"#!/bin/sh\n# This is a shell archive; run it to make its files.\necho x > x\n",
       "shell archive (a script that writes its files when run)"},
      // Self-extractors marked in the DOS header, and the other byte orders
      // and versions of dump and CHM.
      {mz(36, "LHA's SFX") + std::string(100, '\0') + lha, "LHA self-extractor, method -lh5-, archive at 164"},
      {mz(36, " $LHarc") + std::string(100, '\0') + lha, "LHarc self-extractor, method -lh5-, archive at 164"},
      {mz(32, "SFX by LARC") + std::string(100, '\0') + larc, "LArc self-extractor, method -lz5-, archive at 164"},
      {at(24, std::string("\0\0\xea\x6c", 4), std::string("\0\0\0\x01", 4)), "new-fs dump file (big-endian)"},
      {at(24, "\x19\x01\x54\x19", std::string("\x01\0\0\0", 4)), "new-fs dump file (UFS2, little-endian)"},
      {at(24, "\x19\x54\x01\x19", std::string("\0\0\0\x01", 4)), "new-fs dump file (UFS2, big-endian)"},
      {std::string("ITSF\x02\0\0\0\x58\0\0\0", 12) + std::string(100, '\x01'),
       "compiled HTML Help file (CHM), format 2"},
  };
  ScratchDirectory dir;
  for (const Case& c : cases) {
    WriteFile(dir.File("variant.bin"), c.bytes);
    RunResult r = Tav({dir.File("variant.bin")}, dir.path);
    EXPECT_EQ(FileStructure(r).rfind(c.description, 0), 0u) << FileStructure(r);
  }
}

// Real files of layouts that the usual archivers no longer write, and of
// types that file(1) names: tav takes each for the type that file(1) says
// it is. The samples are made by the real archivers or by make-fixtures.py;
// a .Z stream cut into parts, a tar whose first member is a hard link (GNU
// tar's, after the file it links to was deleted from it) and a snappy
// stream are made here.
TEST(DefaultConfigurationAsFileSays, LayoutsAndTypesThatFileKnows) {
  ASSERT_TRUE(ToolsOnPath({"file", "compress", "split", "python3", "tar", "lz4", "zstd", "chmcmd-3.2.2", "jlha"}));
  ScratchDirectory dir;
  ProgramCall make;
  make.program = "/bin/sh";
  make.directory = dir.path;
  make.arguments = {"-c", "seq 1 20000 | compress -c > whole.Z && split -b 4000 whole.Z part.Z. && "
                          "echo linked > a && ln a b && tar -cf link.tar a b && tar --delete -f link.tar a && "
                          "printf '\\377\\006\\000\\000sNaPpY\\001\\011\\000\\000\\000\\000\\000\\000hello' > hello.sz"};
  RunResult made = RunProgram(make);
  ASSERT_EQ(made.exitCode, 0) << made.err;
  struct Case {
    std::string path;
    const char* typeName;
    const char* description;  // how the description begins
    const char* fileSays;     // a piece of file(1)'s
  };
  const Case cases[] = {
      {Sample("sample-level3.lzh"), "LHA", "LHA archive, method -lh0-, header level 3", "LHarc 1.x/ARX archive data"},
      {Sample("sample-lz5-level1.lzh"), "LHA", "LHA archive, method -lz5-, header level 1", "LHarc 1.x archive data [lz5]"},
      {Sample("sample-lz5-level2.lzh"), "LHA", "LHA archive, method -lz5-, header level 2", "LHarc 1.x archive data [lz5]"},
      {Sample("sample-lz5-level3.lzh"), "LHA", "LHA archive, method -lz5-, header level 3", "LHarc 1.x archive data [lz5]"},
      {Sample("old.tar"), "TAR", "TAR archive, old format with blank-padded numbers, first member hello.txt (file)",
       "tar archive"},
      {Sample("oldlink.tar"), "TAR",
       "TAR archive, old format with blank-padded numbers, first member link.txt (hard link)", "tar archive"},
      {Sample("paxsize.tar"), "TAR", "TAR archive, POSIX ustar format, first member ", "POSIX tar archive"},
      {Sample("skippable.lz4"), "LZ4", "LZ4 compressed file, starting with a skippable frame", "LZ4 compressed data"},
      {Sample("skippable.zst"), "zstd", "Zstandard compressed file, starting with a skippable frame",
       "Zstandard compressed data"},
      {Sample("sample.chm"), "CHM", "compiled HTML Help file (CHM), format 3", "MS Windows HtmlHelp Data"},
      {dir.File("part.Z.aa"), "compress", "compress (.Z) file, 16-bit codes", "compress'd data"},
      {dir.File("link.tar"), "TAR", "TAR archive, GNU format, first member b (hard link)", "POSIX tar archive (GNU)"},
      {dir.File("hello.sz"), "snappy", "snappy framed data", "snappy framed data"},
      {Sample("sample.dump"), "dump", "new-fs dump file (little-endian), level 0", "new-fs dump file (little endian)"},
      {Sample("lhasfx.com"), "LHA", "LHarc self-extractor (DOS COM program)", "LHarc self-extracting archive"},
      {Sample("lhasfx2.com"), "LHA", "LHarc self-extractor (DOS COM program)", "SFX of LHarc"},
      {Sample("larcsfx.com"), "LHA", "LArc self-extractor (DOS COM program)", "LARC self-extracting archive"},
      {Sample("lhasfxpe.exe"), "LHA", "LHA self-extractor, method -lh5-, archive at 40000",
       "LHa self-extracting archive"},
  };
  for (const Case& c : cases) {
    if (!fs::exists(c.path)) {
      ADD_FAILURE() << "missing: " << c.path << ". " << SamplesFailure();
      continue;
    }
    ProgramCall file;
    file.program = "/usr/bin/file";
    file.arguments = {"-b", c.path};
    RunResult said = RunProgram(file);
    EXPECT_TRUE(Contains(said.out, c.fileSays)) << c.path << ": file says " << said.out;
    RunResult r = Tav({c.path}, dir.path);
    EXPECT_EQ(FileStructure(r).rfind(c.description, 0), 0u) << c.path << ": " << FileStructure(r);
    EXPECT_EQ(FileStructure(Tav({c.path, "-i-"}, dir.path)), c.typeName) << c.path;
  }
}

// A compiled HTML Help file unpacks its pages as they went in, beside the
// help file's own indexes, which 7z writes too.
TEST(DefaultConfigurationChm, UnpacksTheFilesItWasMadeFrom) {
  ASSERT_TRUE(ToolsAndSample({"chmcmd-3.2.2", "7z"}, "sample.chm"));
  for (bool paths : {false, true}) {
    ScratchDirectory dir;
    std::vector<std::string> args{Sample("sample.chm"), "-x", "-wout"};
    if (paths) args.push_back("-p");
    RunResult r = Tav(args, dir.path);
    EXPECT_TRUE(Contains(r.out, ":-) matched 1 files, prepared 1 file extractions")) << r.out;
    EXPECT_FALSE(Contains(r.out, "ended with error level")) << r.out;
    std::set<std::string> files = FilesBelow(dir.File("out"));
    for (const std::string& name : paths ? kTree : kFlat) {
      EXPECT_TRUE(files.count(name)) << name << " paths " << paths << "\n" << r.out;
      std::string original = Member(name == "deep.txt" ? "sub/deep.txt" : name);
      EXPECT_EQ(ReadFile(dir.File("out/" + name)), ReadFile(original)) << name;
    }
    EXPECT_EQ(ListDirectory(dir.path), std::vector<std::string>{"out"});
  }
  ScratchDirectory dir;
  RunResult view = Tav({Sample("sample.chm"), "-d", "hello.txt"}, dir.path);
  EXPECT_TRUE(Contains(view.out, kLastLine)) << view.out;
  RunResult test = Tav({Sample("sample.chm"), "-t"}, dir.path);
  EXPECT_FALSE(Contains(test.out, "ended with error level")) << test.out;
}

// A dump of the tree is listed and tested whole; one cut in the data of
// its files fails the test; unpacking is not offered.
TEST(DefaultConfigurationDump, ListsAndTestsWithoutUnpacking) {
  ASSERT_TRUE(ToolsAndSample({"python3", "restore"}, "sample.dump"));
  ScratchDirectory dir;
  RunResult list = Tav({Sample("sample.dump"), "-l"}, dir.path);
  EXPECT_TRUE(Contains(list.out, "./sub/deep.txt") && Contains(list.out, "./MixedCase.Txt")) << list.out;
  RunResult test = Tav({Sample("sample.dump"), "-t"}, dir.path);
  EXPECT_TRUE(Contains(test.out, ":-) matched 1 files, prepared 1 file tests")) << test.out;
  EXPECT_FALSE(Contains(test.out, "ended with error level")) << test.out;
  WriteFile(dir.File("cut.dump"), ReadFile(Sample("sample.dump")).substr(0, 14000));
  RunResult cut = Tav({dir.File("cut.dump"), "-t"}, dir.path);
  EXPECT_TRUE(Contains(cut.out, " ended with error level ")) << cut.out;
  RunResult unpack = Tav({Sample("sample.dump"), "-x", "-p"}, dir.path);
  EXPECT_TRUE(Contains(unpack.out, ":-( extraction option not supported !")) << unpack.out;
  EXPECT_EQ(ListDirectory(dir.path), std::vector<std::string>{"cut.dump"});
}

// A dump that holds a symbolic link to a file outside and then a file of
// the same name: restore would write that file through the link it has
// just made, so tav unpacks no dump; it still lists and tests one, and
// nothing outside changes.
TEST(DefaultConfigurationHostileDump, NothingIsWrittenThroughItsLink) {
  ASSERT_TRUE(ToolsOnPath({"python3", "restore"}));
  ScratchDirectory dir;
  fs::create_directories(dir.File("outside"));
  fs::create_directories(dir.File("make"));
  WriteFile(dir.File("outside/x"), "canary\n");
  WriteFile(dir.File("make/link"), "from the dump\n");
  ProgramCall make;
  make.program = "/usr/bin/python3";
  make.directory = dir.File("make");
  make.arguments = {std::string(TAV_SOURCE_DIR) + "/samples/fixtures/make-fixtures.py", "dump",
                    dir.File("hostile.dump"), "link->" + dir.File("outside/x"), "link"};
  RunResult made = RunProgram(make);
  ASSERT_EQ(made.exitCode, 0) << made.err;
  for (const char* action : {"-x", "-r"}) {
    for (bool intoW : {false, true}) {
      const std::string work = dir.File("run");
      fs::remove_all(work);
      fs::create_directories(work);
      std::vector<std::string> args{dir.File("hostile.dump"), action, "-p"};
      if (intoW) args.push_back("-w" + work + "/out");
      RunResult r = Tav(args, work);
      const std::string what = std::string(action) + (intoW ? " -w" : "") + "\n" + r.out + r.err;
      EXPECT_EQ(ReadFile(dir.File("outside/x")), "canary\n") << what;
      EXPECT_EQ(ListDirectory(dir.File("outside")), std::vector<std::string>{"x"}) << what;
    }
  }
  ScratchDirectory run;
  RunResult list = Tav({dir.File("hostile.dump"), "-l"}, run.path);
  EXPECT_TRUE(Contains(list.out, "./link")) << list.out;
  RunResult test = Tav({dir.File("hostile.dump"), "-t"}, run.path);
  EXPECT_TRUE(Contains(test.out, ":-) matched 1 files, prepared 1 file tests")) << test.out;
  EXPECT_EQ(ReadFile(dir.File("outside/x")), "canary\n");
  EXPECT_TRUE(ListDirectory(run.path).empty());
}

// Ordinary files of many kinds are no archives: text in several encodings,
// scripts, images, a PDF, an office document of the old compound layout,
// and random bytes of several sizes from a fixed seed.
TEST(DefaultConfigurationNonArchives, OrdinaryFilesOfManyKindsAreUnknown) {
  std::vector<std::pair<std::string, std::string>> files = {
      {"readme.txt", "TAV reads archives.\nIt unpacks nothing itself: unzip, bsdtar and the rest do.\n"},
      {"script.sh", "#!/bin/sh\nset -eu\nfor f in *.tar.gz; do tar -xzf \"$f\"; done\n"},
      {"source.c", "#include <stdio.h>\nint main(void) { puts(\"ustar\"); return 0; }\n"},
      {"utf16.txt", std::string("\xff\xfeT\0A\0V\0 \0a\0r\0c\0h\0i\0v\0e\0\r\0\n\0", 28)},
      {"page.html", "<!DOCTYPE html><html><head><title>WARC and tar</title></head><body>PK</body></html>\n"},
      {"image.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x02\0\0\0\x90\x91h6", 33) +
                        std::string(200, '\0')},
      {"image.gif", std::string("GIF89a\x10\0\x10\0\x80\0\0\xff\xff\xff\0\0\0!\xf9\x04\x01\0\0\0\0,", 27) +
                        std::string(100, '\x01')},
      {"photo.jpg", std::string("\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20) + std::string(300, '\0')},
      {"paper.pdf", "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n"},
      {"letter.doc", std::string("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8) + std::string(1016, '\0')},
      {"zeros.bin", std::string(4096, '\0')},
  };
  std::uint32_t seed = 12345;
  for (std::size_t size : {100, 600, 5000, 70000}) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
      seed = seed * 1103515245u + 12345u;
      bytes += static_cast<char>(seed >> 24);
    }
    files.push_back({"random" + std::to_string(size) + ".bin", bytes});
  }
  ScratchDirectory dir;
  for (auto& [name, bytes] : files) {
    WriteFile(dir.File(name), bytes);
    RunResult r = Tav({dir.File(name)}, dir.path);
    EXPECT_EQ(FileStructure(r), "unknown") << name;
  }
}

// The compiler reads 255 characters of a line (continuation lines joined,
// a comment after ";" left out) and drops the rest without a word: a
// template cut there loses its last words, a chain its last program's
// archive. No line of either configuration is that long.
TEST(DefaultConfigurationSource, NoLineIsCutByTheCompiler) {
  for (const char* source : {"/config/TAV.DAT", "/config/windows/TAV.DAT"}) {
    std::istringstream text(ReadFile(std::string(TAV_SOURCE_DIR) + source));
    std::string physical, logical;
    int number = 0;
    while (std::getline(text, physical)) {
      ++number;
      if (!physical.empty() && physical.back() == '\r') physical.pop_back();
      if (logical.empty() && !physical.empty() && physical[0] == ';') continue;
      const std::size_t ampersand = physical.find('&');
      if (ampersand != std::string::npos && ampersand + 1 == physical.size()) {
        logical += physical.substr(0, ampersand);
        continue;
      }
      logical += physical;
      std::string before = logical.substr(0, logical.find(';'));
      while (!before.empty() && before.back() == ' ') before.pop_back();
      EXPECT_LE(before.size(), 255u) << source << " line " << number << ": " << before;
      logical.clear();
    }
  }
}

// The configuration compiles without a dropped block and lists its types.
TEST(DefaultConfigurationSource, CompilesCleanlyAndLists) {
  ScratchDirectory dir;
  WriteFile(dir.File("TAV.DAT"), ReadFile(std::string(TAV_SOURCE_DIR) + "/config/TAV.DAT"));
  RunResult compiled = Tav({"-c./TAV"}, dir.path);
  EXPECT_EQ(compiled.exitCode, 7) << compiled.out;
  EXPECT_FALSE(Contains(compiled.out, "error ocurred near line")) << compiled.out;
  RunResult listed = Tav({"-u./TAV", "-h"}, dir.path);
  EXPECT_EQ(listed.exitCode, 9);
  EXPECT_TRUE(Contains(listed.out, ":-) configuration includes 48 file types and ")) << listed.out;
}

}  // namespace
}  // namespace tavtest
