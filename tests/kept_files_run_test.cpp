// Runs of an extraction that keeps what the target holds (-x without -r):
// one line per archive says how many names were kept, and --json lists
// them; with -r they are replaced and nothing is said. Archives made here
// by zip, 7z and tar.
#include <gtest/gtest.h>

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
  ProgramCall make;
  make.program = "/bin/sh";
  make.arguments = {"-c", "cd tree && zip -q -r ../a.zip a.txt b.txt sub && 7z a -bd -bso0 ../a.7z a.txt b.txt sub && "
                          "tar -cf ../a.tar a.txt b.txt sub"};
  make.directory = work;
  ASSERT_EQ(RunProgram(make).exitCode, 0);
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

}  // namespace
}  // namespace tavtest
