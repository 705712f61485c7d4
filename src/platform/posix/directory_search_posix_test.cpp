/*
 * Checks path splitting, path resolution without regard to case, and directory searches, the last
 * two against real files in a scratch directory. Several tests search through Search, which
 * collects names in the order found; those that need an entry's values, the resolved directory or
 * the DOS error call FindFirstEntry and FindNextEntry themselves and read the error right after
 * the call that failed. The file system must keep a.zip and A.ZIP apart. Two tests change the
 * process's current directory and put it back.
 */
#include "platform/directory_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "testing/scratch_directory.h"

namespace tav {
namespace {

using tavtest::UnitScratch;
using tavtest::WriteBytes;

// Only a to z change, whatever the locale, so digits, separators and bytes above 0x7F in a path
// stay as they are.
std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::vector<std::string> Search(const std::string& pathMask, std::uint8_t attributes) {
  std::vector<std::string> names;
  DirectorySearch search;
  FoundEntry entry;
  // Each name is copied out before the next call refills entry. A first call that fails gives an
  // empty list, the same as no match.
  for (bool more = FindFirstEntry(pathMask, attributes, search, entry); more; more = FindNextEntry(search, entry))
    names.emplace_back(entry.Name.View());
  return names;
}

TEST(PathParts, SplitAtTheLastSeparator) {
  // The last separator stays with the directory, so the two parts joined give the path again. A
  // colon does not separate: C:X.ZIP is all name.
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
  } cases[] = {
      {"a.zip", "", "a.zip"},          {"/tmp/x/a.zip", "/tmp/x/", "a.zip"}, {"/a.zip", "/", "a.zip"},
      {"arcs/", "arcs/", ""},          {"C:X.ZIP", "", "C:X.ZIP"},          {"old.v1/data", "old.v1/", "data"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DirectoryPart(c.path), c.directory) << c.path;
    EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
  }
}

TEST(ResolveHostPath, EveryComponentWithoutRegardToCase) {
  UnitScratch scratch;
  tavtest::MakeDirectories(scratch / "x");
  WriteBytes(scratch / "x/a.zip", "z");
  // The scratch directory's own path is upper-cased too, so resolving has to work from the root
  // down, not just below the scratch directory.
  EXPECT_EQ(ResolveHostPath(UpperAscii(scratch / "x/a.zip")), scratch / "x/a.zip");
  // A component that matches nothing stays as given: the name to create.
  EXPECT_EQ(ResolveHostPath(UpperAscii(scratch / "x/NEW.ZIP")), scratch / "x/NEW.ZIP");
}

TEST(ResolveHostPath, ExactSpellingWinsOverCase) {
  UnitScratch scratch;
  WriteBytes(scratch / "a.zip", "lower");
  WriteBytes(scratch / "A.ZIP", "upper");
  EXPECT_EQ(ResolveHostPath(scratch / "a.zip"), scratch / "a.zip");
  EXPECT_EQ(ResolveHostPath(scratch / "A.ZIP"), scratch / "A.ZIP");
  // Neither spelt so: the first in byte order.
  EXPECT_EQ(ResolveHostPath(scratch / "a.Zip"), scratch / "A.ZIP");
}

TEST(ResolveHostPath, LevelsAnywhereInThePath) {
  UnitScratch scratch;
  tavtest::MakeDirectories(scratch / "Arcs/Old");
  tavtest::MakeDirectories(scratch / "Arcs/new");
  tavtest::MakeDirectories(scratch / "Arcs/2024");
  WriteBytes(scratch / "Arcs/Old/t.lzh", "x");
  struct Case {
    const char* given;
    const char* resolved;
  } cases[] = {
      {"Arcs/Old/t.lzh", "Arcs/Old/t.lzh"},
      {"ARCS/OLD/T.LZH", "Arcs/Old/t.lzh"},
      {"Arcs/OLD/t.lzh", "Arcs/Old/t.lzh"},
      {"ARCS/NEW/", "Arcs/new/"},
      {"ARCS/NEW/x/y.zip", "Arcs/new/x/y.zip"},
      // Below a level that matches nothing, every level stays as typed,
      // even one that would match under the right parent.
      {"ARCS/gone/OLD/T.LZH", "Arcs/gone/OLD/T.LZH"},
      {"gone/ARCS/OLD", "gone/ARCS/OLD"},
      {"ARCS/gone/../OLD/T.LZH", "Arcs/gone/../OLD/T.LZH"},
      {"ARCS/./OLD/T.LZH", "Arcs/./Old/t.lzh"},
      {"ARCS//OLD/T.LZH", "Arcs//Old/t.lzh"},
      {"Arcs/Old/t.lzh/x", "Arcs/Old/t.lzh/x"},
      // A level without letters has only its own spelling.
      {"ARCS/2024/", "Arcs/2024/"},
      {"ARCS/OLD/*.*", "Arcs/Old/*.*"},
      {"ARCS/2025/T.LZH", "Arcs/2025/T.LZH"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveHostPath(scratch / c.given), scratch / c.resolved) << c.given;
  // A relative path, from the current directory.
  char before[4096];
  // The current directory belongs to the whole process, so it is put back before the results are
  // compared and before the scratch directory goes.
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(chdir(scratch.path.c_str()), 0);
  const std::string relative = ResolveHostPath("ARCS/OLD/T.LZH");
  const std::string missing = ResolveHostPath("GONE/OLD");
  ASSERT_EQ(chdir(before), 0);
  EXPECT_EQ(relative, "Arcs/Old/t.lzh");
  EXPECT_EQ(missing, "GONE/OLD");
}

TEST(DirectorySearch, ByteOrderAndNoControlCharacters) {
  UnitScratch scratch;
  for (const char* name : {"b.zip", "B.ZIP", "a.zip", "_.zip", "Z.zip", "bad\tname.zip", "\x01x.zip"})
    WriteBytes(scratch / name, "x");
  // The upper-case mask takes both spellings of b.zip. Order is by byte value: B 0x42, Z 0x5A, _
  // 0x5F, a 0x61. The two names with control characters go to the search's Skipped list, which
  // Search does not return.
  EXPECT_EQ(Search(scratch / "*.ZIP", 0x27), (std::vector<std::string>{"B.ZIP", "Z.zip", "_.zip", "a.zip", "b.zip"}));
}

// Names are sorted by their first eight bytes first: names that share
// them, end inside them or go on past them must still come in byte order.
TEST(DirectorySearch, ByteOrderAcrossTheFirstEightBytes) {
  UnitScratch scratch;
  // abcdefg differs from abcdefgh within the eight-byte key, by its zero fill. abcdefgh and
  // abcdefgh0 have equal keys, so length decides; abcdefgha and abcdefghi are compared from the
  // ninth byte on.
  std::vector<std::string> names = {"abcdefgh",   "abcdefg",  "abcdefghi",    "abcdefgha", "abcdefgh0",
                                    "abcdefgg",   "abcdefgi", "b",            "ab",        "abcdefgh\xff",
                                    "\xc3\xa9t\xc3\xa9", "ABCDEFGHIJ", "abcdefghij", "abcdefghia", "abcdefgh.zip"};
  for (const std::string& name : names) WriteBytes(scratch / name, "x");
  // std::string compares bytes as unsigned, so the name starting with 0xC3 belongs last and
  // abcdefgh followed by 0xFF comes after abcdefghij.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(Search(scratch / "*.*", 0), names);
}

TEST(DirectorySearch, AttributeMaskAsUnderDos) {
  UnitScratch scratch;
  WriteBytes(scratch / "plain.zip", "x");
  WriteBytes(scratch / ".hidden.zip", "x");
  WriteBytes(scratch / "locked.zip", "x");
  chmod((scratch / "locked.zip").c_str(), 0444);
  tavtest::MakeDirectories(scratch / "dir.zip");
  // A link is what it leads to: to a directory, a directory; to nothing,
  // nothing.
  ASSERT_EQ(symlink("dir.zip", (scratch / "link.zip").c_str()), 0);
  ASSERT_EQ(symlink("none.zip", (scratch / "gone.zip").c_str()), 0);
  // Mask 0 still finds the read-only file but leaves out hidden names and directories. link.zip is
  // dropped only once stat has followed it to a directory; gone.zip is dropped because that stat
  // fails.
  EXPECT_EQ(Search(scratch / "*.*", 0), (std::vector<std::string>{"locked.zip", "plain.zip"}));
  EXPECT_EQ(Search(scratch / "*.*", 0x27), (std::vector<std::string>{".hidden.zip", "locked.zip", "plain.zip"}));
  // 0x10 adds directories to the plain files without letting hidden names in, so .hidden.zip is
  // missing here.
  EXPECT_EQ(Search(scratch / "*.*", 0x10), (std::vector<std::string>{"dir.zip", "link.zip", "locked.zip", "plain.zip"}));
}

TEST(DirectorySearch, EntryValues) {
  UnitScratch scratch;
  WriteBytes(scratch / "data.arj", std::string(1234, 'x'));
  DirectorySearch search;
  FoundEntry entry;
  // Without wildcards the name is resolved, not matched against a listing, and the entry carries
  // the spelling on disk.
  ASSERT_TRUE(FindFirstEntry(scratch / "DATA.ARJ", 0x27, search, entry));
  EXPECT_EQ(entry.Name, "data.arj");
  EXPECT_EQ(entry.Size, 1234);
  EXPECT_EQ(entry.Attributes, kArchiveAttribute);
  EXPECT_EQ(entry.Time, GetDosFileTime(scratch / "data.arj"));
  // The search keeps its directory with a separator at the end, so scratch.path has to end in one
  // as well.
  EXPECT_EQ(search.Directory, scratch.path);
  // A plain name holds a single entry, so the second call runs out.
  EXPECT_FALSE(FindNextEntry(search, entry));
  EXPECT_EQ(LastDosError(), kDosNoMoreFiles);
}

TEST(DirectorySearch, PlainNameIsOneFileExactFirst) {
  UnitScratch scratch;
  WriteBytes(scratch / "a.zip", "lower");
  WriteBytes(scratch / "A.ZIP", "upper");
  EXPECT_EQ(Search(scratch / "a.zip", 0x27), std::vector<std::string>{"a.zip"});
  EXPECT_EQ(Search(scratch / "A.ZIP", 0x27), std::vector<std::string>{"A.ZIP"});
  // Both files match without regard to case, yet a plain name gives just the first in byte order;
  // a mask such as *.zip would give both.
  EXPECT_EQ(Search(scratch / "A.zip", 0x27), std::vector<std::string>{"A.ZIP"});
}

TEST(DirectorySearch, DirectoryResolvedWithoutRegardToCase) {
  UnitScratch scratch;
  tavtest::MakeDirectories(scratch / "Arcs/Old");
  WriteBytes(scratch / "Arcs/Old/t.lzh", "x");
  DirectorySearch search;
  FoundEntry entry;
  ASSERT_TRUE(FindFirstEntry(scratch / "ARCS/OLD/*.*", 0x27, search, entry));
  EXPECT_EQ(search.Directory, scratch / "Arcs/Old/");
  EXPECT_EQ(entry.Name, "t.lzh");
}

TEST(DirectorySearch, FailuresGiveDosErrors) {
  UnitScratch scratch;
  DirectorySearch search;
  FoundEntry entry;
  // The search first runs out with kDosNoMoreFiles; FindFirstEntry then replaces that according to
  // whether the directory exists.
  EXPECT_FALSE(FindFirstEntry(scratch / "*.zip", 0x27, search, entry));
  EXPECT_EQ(LastDosError(), kDosFileNotFound);
  EXPECT_FALSE(FindFirstEntry(scratch / "missing/*.zip", 0x27, search, entry));
  EXPECT_EQ(LastDosError(), kDosPathNotFound);
  // A plain name opens no directory, so this error comes from the closing check of the directory,
  // while the masked search above fails on opening it.
  EXPECT_FALSE(FindFirstEntry(scratch / "missing/a.zip", 0x27, search, entry));
  EXPECT_EQ(LastDosError(), kDosPathNotFound);
}

TEST(DirectorySearch, CurrentDirectoryWhenNoneIsNamed) {
  UnitScratch scratch;
  WriteBytes(scratch / "here.zip", "x");
  std::string before = CurrentHostDirectory();
  ASSERT_EQ(chdir(scratch.path.c_str()), 0);
  // With no directory part the search lists "." but keeps its Directory empty.
  std::vector<std::string> names = Search("*.ZIP", 0x27);
  ASSERT_EQ(chdir(before.c_str()), 0);
  EXPECT_EQ(names, std::vector<std::string>{"here.zip"});
}

}  // namespace
}  // namespace tav
