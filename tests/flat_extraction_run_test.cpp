// Runs of a flat extraction (-x without -p): the files of every directory
// of the archive land in the target, and no directory at all, whatever the
// unarchiver makes for the archive's directory entries; with -p the tree
// comes whole. Archives made here by zip, 7z and tar.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "testing/program_run.h"

namespace tavtest {
namespace {

namespace fs = std::filesystem;

std::set<std::string> EntriesBelow(const std::string& path) {
  std::set<std::string> entries;
  for (auto& e : fs::recursive_directory_iterator(path))
    entries.insert(fs::relative(e.path(), path).string() + (e.is_directory() ? "/" : ""));
  return entries;
}

TEST(FlatExtraction, LeavesNoDirectories) {
  if (!ToolsOnPath({"zip", "7z", "tar"})) return;
  ScratchDirectory dir;
  const std::string work = dir.File("work");
  MakeDirectories(work + "/tree/top/inner");
  MakeDirectories(work + "/tree/empty");
  WriteFile(work + "/tree/top/a.txt", "a\n");
  WriteFile(work + "/tree/top/inner/b.txt", "b\n");
  ASSERT_EQ(RunShell("cd tree && zip -q -r ../a.zip top empty && 7z a -bd -bso0 ../a.7z top empty && "
                     "tar -cf ../a.tar top empty",
                     work)
                .exitCode,
            0);
  const std::set<std::string> flat{"a.txt", "b.txt"};
  const std::set<std::string> tree{"empty/", "top/", "top/a.txt", "top/inner/", "top/inner/b.txt"};
  for (const char* archive : {"a.zip", "a.7z", "a.tar"}) {
    for (bool paths : {false, true}) {
      std::string out = work + "/out-" + archive + (paths ? "-p" : "");
      std::vector<std::string> words{archive, "-x", "-W" + out};
      if (paths) words.push_back("-p");
      RunResult r = Tav(words, work);
      EXPECT_EQ(r.exitCode, 1) << archive << r.out;
      EXPECT_EQ(EntriesBelow(out), paths ? tree : flat) << archive << (paths ? " -p" : "") << r.out;
    }
  }
}

}  // namespace
}  // namespace tavtest
