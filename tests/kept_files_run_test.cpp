// Runs of an extraction that keeps what the target holds (-x without -r):
// one line per archive says how many names were kept, and --json lists
// them; with -r they are replaced and nothing is said. Archives made here
// by zip, 7z and tar, and single files by their compressors.
#include <gtest/gtest.h>

#include <unistd.h>

#include "testing/program_run.h"

namespace tavtest {
namespace {

bool Contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

TEST(KeptFiles, AreCountedAndNamed) {
  if (!ToolsOnPath({"zip", "7z", "tar", "python3"})) return;
  ScratchDirectory dir;
  const std::string work = dir.File("work");
  MakeDirectories(work + "/tree/sub");
  WriteFile(work + "/tree/a.txt", "new a\n");
  WriteFile(work + "/tree/b.txt", "new b\n");
  WriteFile(work + "/tree/sub/c.txt", "new c\n");
  ASSERT_EQ(RunShell("cd tree && zip -q -r ../a.zip a.txt b.txt sub && 7z a -bd -bso0 ../a.7z a.txt b.txt sub && "
                     "tar -cf ../a.tar a.txt b.txt sub",
                     work)
                .exitCode,
            0);
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> there;  // in the target before, as "old"
    std::string line;                // "" when no line is expected
    std::string json;                // the kept key as python prints it
  } cases[] = {
      {{"-x"}, {"a.txt"}, "kept 1 files that were already there (-r replaces them)", "['a.txt']"},
      {{"-x"}, {}, "", "[]"},
      {{"-x", "-p"}, {"a.txt", "sub/c.txt"}, "kept 2 files that were already there (-r replaces them)",
       "['a.txt', 'sub/c.txt']"},
      {{"-r"}, {"a.txt"}, "", "None"},
  };
  int n = 0;
  for (const char* archive : {"a.zip", "a.7z", "a.tar"}) {
    for (const Case& c : cases) {
      std::string out = work + "/out" + std::to_string(++n);
      for (const std::string& name : c.there) {
        MakeDirectories(out + "/sub");
        WriteFile(out + "/" + name, "old\n");
      }
      std::vector<std::string> words{archive, "-W" + out};
      words.insert(words.end(), c.options.begin(), c.options.end());
      RunResult r = Tav(words, work);
      std::string shown = std::string(archive) + " " + c.options[0] + " " + std::to_string(c.there.size());
      EXPECT_EQ(r.exitCode, 1) << shown << r.out;
      EXPECT_EQ(Contains(r.out, "kept "), !c.line.empty()) << shown << r.out;
      if (!c.line.empty()) {
        EXPECT_TRUE(Contains(r.out, "\n" + c.line + "\n")) << shown << r.out;
      }
      for (const std::string& name : c.there)
        EXPECT_EQ(ReadFile(out + "/" + name), c.options[0] == "-r" ? "new " + name.substr(name.size() - 5, 1) + "\n" : "old\n")
            << shown << " " << name;
      // The same run with --json: the names kept.
      std::string again = out + "-json";
      for (const std::string& name : c.there) {
        MakeDirectories(again + "/sub");
        WriteFile(again + "/" + name, "old\n");
      }
      words[1] = "-W" + again;
      words.push_back("--json");
      RunResult j = Tav(words, work);
      ProgramCall python;
      python.program = "/usr/bin/python3";
      python.arguments = {"-c", "import sys, json; print(json.loads(sys.stdin.read()).get('kept'))"};
      python.input = j.out;
      RunResult back = RunProgram(python);
      EXPECT_EQ(back.out, c.json + "\n") << shown << j.out;
    }
  }
}

// A compressed single file whose one name is taken: the old file stays,
// also where a link stands under the name (nothing is written through it),
// and the run says so as for an archive.
TEST(KeptFiles, SingleFileOfACompressor) {
  const std::pair<std::string, std::string> compressors[] = {{"gzip", "gz"}, {"bzip2", "bz2"}, {"xz", "xz"},
                                                             {"zstd", "zst"}, {"lz4", "lz4"}, {"compress", "Z"}};
  if (!ToolsOnPath({"gzip", "bzip2", "xz", "zstd", "lz4", "compress", "python3"})) return;
  ScratchDirectory dir;
  const std::string work = dir.File("work");
  MakeDirectories(work);
  const char* kKept = "kept 1 files that were already there (-r replaces them)";
  struct Case {
    const char* action;
    const char* there;  // under the name before: "file", "link" (to a file of its own) or nothing
    bool kept;
  } cases[] = {{"-x", "file", true}, {"-x", "link", true}, {"-x", "", false}, {"-r", "file", false}};
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes += "new a\n";
  for (const auto& [compressor, extension] : compressors) {
    // a.txt.EXT, which tav unpacks as a.txt.
    const std::string made = work + "/" + compressor;
    MakeDirectories(made);
    WriteFile(made + "/a.txt", bytes);
    ASSERT_EQ(RunShell(compressor + " -c -f < a.txt > a.txt." + extension + " && rm a.txt", made).exitCode, 0)
        << compressor;
    const std::string archive = made + "/a.txt." + extension;
    int n = 0;
    for (const Case& c : cases) {
      for (bool json : {false, true}) {
        const std::string out = made + "/out" + std::to_string(++n);
        MakeDirectories(out);
        const std::string link = made + "/linked" + std::to_string(n);
        if (std::string(c.there) == "file") WriteFile(out + "/a.txt", "old\n");
        if (std::string(c.there) == "link") {
          WriteFile(link, "old\n");
          ASSERT_EQ(symlink(link.c_str(), (out + "/a.txt").c_str()), 0);
        }
        std::vector<std::string> words{archive, c.action, "-W" + out};
        if (json) words.push_back("--json");
        RunResult r = Tav(words, work);
        const std::string shown = compressor + " " + c.action + " " + c.there + (json ? " --json" : "");
        EXPECT_EQ(r.exitCode, 1) << shown << r.out << r.err;
        EXPECT_EQ(ReadFile(out + "/a.txt"), c.kept ? "old\n" : bytes) << shown;
        if (std::string(c.there) == "link") {
          EXPECT_EQ(ReadFile(link), "old\n") << shown;
        }
        if (!json) {
          EXPECT_EQ(Contains(r.out, std::string("\n") + kKept + "\n"), c.kept) << shown << r.out;
          continue;
        }
        ProgramCall python;
        python.program = "/usr/bin/python3";
        python.arguments = {"-c", "import sys, json; print(json.loads(sys.stdin.read()).get('kept'))"};
        python.input = r.out;
        EXPECT_EQ(RunProgram(python).out, std::string(c.kept ? "['a.txt']" : c.action == std::string("-r") ? "None" : "[]") + "\n")
            << shown << r.out;
      }
    }
  }
}

}  // namespace
}  // namespace tavtest
