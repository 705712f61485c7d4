// Runs of what the archive words find: any number of words and masks with
// no DOS sizes, every word a word and every file a mask finds, and any
// directory named searched as one; with the default configuration beside
// the built programs and real archives (the samples of
// samples/make-samples.sh, zip).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "made_samples.h"
#include "testing/program_run.h"

namespace tavtest {
namespace {

namespace fs = std::filesystem;

// The value of each line that begins with prefix, in order.
std::vector<std::string> Values(const std::string& out, const std::string& prefix) {
  std::vector<std::string> values;
  for (const std::string& line : Lines(out))
    if (line.rfind(prefix, 0) == 0) values.push_back(line.substr(prefix.size()));
  return values;
}

// 100,000 files for one mask, hard links that cycle over twenty different
// real archives (an empty or sparse file would let identification stop
// early): every file is identified, in byte order, as its archive is on
// its own, and the counts pass 16 bits.
TEST(ArchiveWords, OneMaskFindsAHundredThousandFiles) {
  const std::string& samples = SamplesDirectory();
  ASSERT_TRUE(SamplesFailure().empty()) << SamplesFailure();
  std::vector<std::string> kinds;
  for (auto& entry : fs::directory_iterator(samples))
    if (entry.is_regular_file()) kinds.push_back(entry.path().filename().string());
  std::sort(kinds.begin(), kinds.end());
  ASSERT_GE(kinds.size(), 40u);
  // Every other sample, so that the twenty are of different types.
  std::vector<std::string> chosen;
  for (std::size_t i = 0; i < kinds.size() && chosen.size() < 20; i += 2) chosen.push_back(kinds[i]);

  std::map<std::string, std::string> structureOf;
  for (const std::string& kind : chosen) {
    std::vector<std::string> one = Values(Tav({kind, "-i"}, samples).out, "file structure  : ");
    ASSERT_EQ(one.size(), 1u) << kind;
    structureOf[kind] = one[0];
  }

  ScratchDirectory dir;
  const std::string many = dir.File("many");
  MakeDirectories(many);
  constexpr int kFiles = 100000;
  std::vector<std::string> expected;
  expected.reserve(kFiles);
  for (int i = 0; i < kFiles; ++i) {
    const std::string& kind = chosen[static_cast<std::size_t>(i) % chosen.size()];
    char name[32];
    std::snprintf(name, sizeof name, "f%06d-", i);
    ASSERT_EQ(link((samples + "/" + kind).c_str(), (many + "/" + name + kind).c_str()), 0);
    expected.push_back(structureOf[kind]);
  }

  RunResult r = Tav({"*", "-i"}, many);
  EXPECT_EQ(r.exitCode, 0);
  std::vector<std::string> paths = Values(r.out, "processing file : ");
  ASSERT_EQ(paths.size(), static_cast<std::size_t>(kFiles));
  EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
  EXPECT_EQ(paths.front(), many + "/f000000-" + chosen[0]);
  EXPECT_EQ(Values(r.out, "file structure  : "), expected);
  EXPECT_EQ(Values(r.out, ":-) checked "), std::vector<std::string>{"100000 files, identfied 100000 files"});
}

// The shell's expansion of "*.zip": thousands of archive words, far over
// 255 characters, each searched as the word it is, in its order.
TEST(ArchiveWords, ThousandsOfArchiveWords) {
  ScratchDirectory dir;
  WriteFile(dir.File("seed.txt"), "seed\n");
  if (!ToolsOnPath({"zip"})) return;
  ProgramCall zip;
  zip.program = "/usr/bin/zip";
  zip.arguments = {"-q", "seed.zip", "seed.txt"};
  zip.directory = dir.path;
  ASSERT_EQ(RunProgram(zip).exitCode, 0);
  std::vector<std::string> words, expected;
  for (int i = 0; i < 3000; ++i) {
    // Descending names: the order of the words is kept, not sorted.
    std::string name = "archive " + std::to_string(9999 - i) + ".zip";
    ASSERT_EQ(link(dir.File("seed.zip").c_str(), dir.File(name).c_str()), 0);
    words.push_back(name);
    expected.push_back(dir.File(name));
  }
  words.push_back("-i");
  RunResult r = Tav(words, dir.path);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(Values(r.out, "processing file : "), expected);
  EXPECT_EQ(Values(r.out, ":-) checked "), std::vector<std::string>{"3000 files, identfied 3000 files"});
}

// Masks over 64 characters reach the unarchiver whole, each as one word:
// exactly the members named are extracted.
TEST(ArchiveWords, MasksOfAnyLength) {
  ScratchDirectory dir;
  MakeDirectories(dir.File("tree"));
  std::vector<std::string> members;
  for (int i = 0; i < 12; ++i) {
    std::string name = "a member with a rather long name number " + std::to_string(i) + ".txt";
    WriteFile(dir.File("tree/" + name), "member " + std::to_string(i) + "\n");
    members.push_back(name);
  }
  if (!ToolsOnPath({"zip"})) return;
  ProgramCall zip;
  zip.program = "/usr/bin/zip";
  zip.arguments = {"-q", "../many.zip"};
  zip.arguments.insert(zip.arguments.end(), members.begin(), members.end());
  zip.directory = dir.File("tree");
  ASSERT_EQ(RunProgram(zip).exitCode, 0);
  MakeDirectories(dir.File("out"));
  std::vector<std::string> arguments{"many.zip", "-x", "-W" + dir.File("out")};
  std::vector<std::string> asked(members.begin(), members.begin() + 8);
  arguments.insert(arguments.end(), asked.begin(), asked.end());
  RunResult r = Tav(arguments, dir.path);
  EXPECT_EQ(r.exitCode, 1) << r.out;
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(ListDirectory(dir.File("out")), asked) << r.out;
}

// An argument that names an existing directory is searched as one, whatever
// dots it holds; a name with a dot that is no directory stays a mask.
TEST(ArchiveWords, AnyDirectoryIsSearched) {
  ScratchDirectory dir;
  MakeDirectories(dir.File("dl/inner"));
  MakeDirectories(dir.File("my.dir"));
  WriteFile(dir.File("seed.txt"), "seed\n");
  if (!ToolsOnPath({"zip"})) return;
  ProgramCall zip;
  zip.program = "/usr/bin/zip";
  zip.arguments = {"-q", "top.zip", "seed.txt"};
  zip.directory = dir.path;
  ASSERT_EQ(RunProgram(zip).exitCode, 0);
  for (const char* copy : {"dl/a.zip", "dl/inner/deep.zip", "my.dir/m.zip"})
    ASSERT_EQ(link(dir.File("top.zip").c_str(), dir.File(copy).c_str()), 0);
  struct Case {
    std::string in, word;
    std::vector<std::string> found;
  } cases[] = {
      {"", ".", {"./seed.txt", "./top.zip"}},
      {"dl", "..", {"../seed.txt", "../top.zip"}},
      {"", "./dl", {"./dl/a.zip"}},
      {"dl/inner", "../../dl/", {"../../dl/a.zip"}},
      {"", "my.dir", {"my.dir/m.zip"}},
      {"", "dl", {"dl/a.zip"}},
      {"", "my.d*", {}},
  };
  for (const Case& c : cases) {
    RunResult r = Tav({c.word, "-i"}, dir.File(c.in));
    EXPECT_EQ(Values(r.out, "processing file : "), c.found) << c.word << " in " << c.in << r.out;
    EXPECT_EQ(r.exitCode, c.found.empty() ? 3 : c.found.size() == 1 ? 1 : 0) << c.word;
  }
}

}  // namespace
}  // namespace tavtest
