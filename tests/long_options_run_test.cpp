// Runs of the long options: --formats, --fresh and --json, with the default
// configuration beside the built programs and archives made here by zip,
// tar and gzip. The JSON lines are read back by python3's json module.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "testing/program_run.h"

namespace tavtest {
namespace {

namespace fs = std::filesystem;

bool Contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

struct LongOptionRuns : ::testing::Test {
  ScratchDirectory dir;
  std::string work, tree;

  void SetUp() override {
    work = dir.File("work");
    tree = dir.File("tree");
    MakeDirectories(work);
    MakeDirectories(tree + "/top");
    WriteFile(tree + "/a.txt", "new a\n");
    WriteFile(tree + "/b.txt", "b\n");
    WriteFile(tree + "/top/t.txt", "t\n");
  }

  RunResult Run(const std::string& program, std::vector<std::string> arguments, const std::string& in = "") {
    ProgramCall call;
    call.program = program;
    call.arguments = std::move(arguments);
    call.directory = work;
    call.environment = {{"HOME", dir.path}, {"XDG_CONFIG_HOME", dir.File("config")},
                        {"PATH", std::string(TAV_BIN_DIR) + ":/usr/bin:/bin"}};
    call.unset = {"COMSPEC", "TAVENVBLOCK"};
    call.input = in;
    return RunProgram(call);
  }
  RunResult Tav(std::vector<std::string> arguments) { return Run(BuiltProgram("tav"), std::move(arguments)); }

  // A shell command in the member tree, for the archivers.
  void InTree(const std::string& command) {
    ProgramCall call;
    call.program = "/bin/sh";
    call.arguments = {"-c", command};
    call.directory = tree;
    ASSERT_EQ(RunProgram(call).exitCode, 0) << command;
  }

  // Every entry below path, relative, directories with a "/" at their end.
  std::set<std::string> EntriesBelow(const std::string& path) {
    std::set<std::string> entries;
    for (auto& e : fs::recursive_directory_iterator(path))
      entries.insert(fs::relative(e.path(), path).string() + (e.is_directory() ? "/" : ""));
    return entries;
  }

  // The names in a directory, hidden ones too; none when it is missing.
  std::set<std::string> HostEntries(const std::string& path) {
    std::set<std::string> names;
    std::error_code missing;
    for (auto& e : fs::directory_iterator(path, missing)) names.insert(e.path().filename().string());
    return names;
  }

  // Each line of out as python3 reads it back: "key=value" for the keys
  // asked, one text line per JSON line. A line that is no JSON fails it.
  RunResult ReadJson(const std::string& out, const std::string& keys) {
    std::string script =
        "import sys, json\n"
        "for line in sys.stdin.buffer.read().decode('utf-8').split('\\n')[:-1]:\n"
        "    o = json.loads(line)\n"
        "    def show(k):\n"
        "        v = o.get(k)\n"
        "        if k + '_bytes' in o: v = o[k + '_bytes'].encode('latin-1').hex()\n"
        "        return k + '=' + json.dumps(v)\n"
        "    print(' '.join(show(k) for k in '" + keys + "'.split()))\n";
    return Run("/usr/bin/python3", {"-c", script}, out);
  }
};

TEST_F(LongOptionRuns, FormatsOfTheDefaultConfiguration) {
  for (const char* program : {"tav", "tavfast"}) {
    RunResult r = Run(BuiltProgram(program), {"--formats"});
    EXPECT_EQ(r.exitCode, 0) << program;
    EXPECT_TRUE(Contains(r.out, "\nZIP                 extract        x xp r rp t d l\n    UNZIP           /usr/bin/unzip"))
        << r.out;
    EXPECT_TRUE(Contains(r.out, "\nKWAJ                identify only  -\n")) << r.out;
    EXPECT_TRUE(Contains(r.out, "\nELF                 identify only  l\n    READELF         /usr/bin/readelf")) << r.out;
    EXPECT_FALSE(Contains(r.out, "Usage")) << r.out;
  }
  RunResult json = Tav({"--formats", "--json"});
  EXPECT_EQ(json.exitCode, 0);
  RunResult back = ReadJson(json.out, "type extracts actions");
  EXPECT_EQ(back.exitCode, 0) << back.err;
  EXPECT_TRUE(Contains(back.out, "type=\"ZIP\" extracts=true actions=[\"x\", \"xp\", \"r\", \"rp\", \"t\", \"d\", \"l\"]\n"))
      << back.out;
  EXPECT_TRUE(Contains(back.out, "type=\"KWAJ\" extracts=false actions=[]\n")) << back.out;
}

// A configuration of one's own (in the user's configuration directory),
// with a package table beside it: a missing program names its package; one
// the table lacks is only "missing".
TEST_F(LongOptionRuns, FormatsOfAConfigurationOfOnesOwn) {
  std::string mine = dir.File("config/tav");
  MakeDirectories(mine);
  WriteFile(mine + "/TAV.DAT", ReadFile(std::string(TAV_SOURCE_DIR) + "/tests/configs/FORMATS.DAT"));
  WriteFile(mine + "/TAV.PKG", "; programs of the test configuration\nTAVNOSUCHUNPACKER tav-nosuch\n");
  ASSERT_EQ(Tav({"-c"}).exitCode, 7);
  RunResult r = Tav({"--formats"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(Contains(r.out,
                       "Plain ZIP           extract        x xp r rp t d\n"
                       "    UNZIP           /usr/bin/unzip (unzip)\n"
                       "Nowhere             extract        xp rp l\n"
                       "    TAVNOSUCHUNPACKER missing, install it with: apt-get install tav-nosuch\n"
                       "    TAVNOSUCHLISTER missing\n"
                       "Picture             identify only  -\n"))
      << r.out;
  RunResult json = ReadJson(Tav({"--formats", "--json"}).out, "type programs");
  EXPECT_TRUE(Contains(json.out, "type=\"Nowhere\" programs=[{\"name\": \"TAVNOSUCHUNPACKER\", \"archive_itself\": false, "
                                 "\"path\": null, \"package\": \"tav-nosuch\"}"))
      << json.out << json.err;
}

TEST_F(LongOptionRuns, LongOptionsAreNotPartOfTheCommandText) {
  InTree("zip -q ../work/one.zip a.txt");
  std::vector<std::string> args{"one.zip", "-l"};
  for (int i = 0; i < 60; ++i) args.push_back("--json");  // 360 characters
  RunResult r = Tav(args);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  RunResult unknown = Tav({"one.zip", "-l", "--frsh"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_TRUE(Contains(unknown.out, ":-( invalid options given.\n    unknown option: --frsh\n")) << unknown.out;
}

// Each archive into a directory of its own: a tarbomb into a directory
// named after it, a lone directory or file moved up, taken names numbered;
// nothing that was in the target is replaced or changed.
TEST_F(LongOptionRuns, FreshExtraction) {
  InTree("zip -q -r ../work/bomb.zip a.txt b.txt top && zip -q -r ../work/onedir.zip top && "
         "zip -q ../work/one.zip a.txt && gzip -c b.txt > ../work/b.txt.gz && "
         "tar -cf ../work/bomb.tar a.txt b.txt top && tar -czf ../work/bomb.tar.gz a.txt b.txt top && "
         "zip -q -P secret ../work/locked.zip a.txt");
  struct Case {
    std::vector<std::string> arguments;
    std::set<std::string> before;  // what the target holds before
    std::set<std::string> after;
  } cases[] = {
      {{"bomb.zip", "-x", "--fresh", "-Wout"}, {}, {"bomb/", "bomb/a.txt", "bomb/b.txt", "bomb/t.txt"}},
      {{"bomb.zip", "-x", "-p", "--fresh", "-Wout"}, {}, {"bomb/", "bomb/a.txt", "bomb/b.txt", "bomb/top/", "bomb/top/t.txt"}},
      {{"bomb.tar", "-x", "-p", "--fresh", "-Wout"}, {}, {"bomb/", "bomb/a.txt", "bomb/b.txt", "bomb/top/", "bomb/top/t.txt"}},
      {{"bomb.tar.gz", "-x", "-p", "--fresh", "-Wout"}, {}, {"bomb/", "bomb/a.txt", "bomb/b.txt", "bomb/top/", "bomb/top/t.txt"}},
      {{"onedir.zip", "-x", "-p", "--fresh", "-Wout"}, {}, {"top/", "top/t.txt"}},
      {{"one.zip", "-r", "--fresh", "-Wout"}, {}, {"a.txt"}},
      {{"b.txt.gz", "-x", "--fresh", "-Wout"}, {}, {"b.txt"}},
      // A mask that picks one member of a tarbomb: that member alone.
      {{"bomb.zip", "-x", "--fresh", "-Wout", "a.txt"}, {}, {"a.txt"}},
      {{"locked.zip", "-x", "--fresh", "-Wout", "-gsecret"}, {}, {"a.txt"}},
      // A lone file whose name is taken goes into a directory named after
      // the archive; a taken directory name gets the next free number.
      {{"one.zip", "-r", "--fresh", "-Wout"}, {"a.txt"}, {"a.txt", "one/", "one/a.txt"}},
      {{"one.zip", "-r", "--fresh", "-Wout"}, {"a.txt", "one"}, {"a.txt", "one", "one.1/", "one.1/a.txt"}},
      {{"bomb.zip", "-x", "--fresh", "-Wout"}, {"bomb"}, {"bomb", "bomb.1/", "bomb.1/a.txt", "bomb.1/b.txt", "bomb.1/t.txt"}},
      {{"onedir.zip", "-x", "-p", "--fresh", "-Wout"}, {"top/", "top/old"}, {"top/", "top/old", "top.1/", "top.1/t.txt"}},
  };
  for (const Case& c : cases) {
    std::string out = work + "/out";
    fs::remove_all(out);
    MakeDirectories(out);
    for (const std::string& e : c.before) {
      if (e.back() == '/') MakeDirectories(out + "/" + e);
      else WriteFile(out + "/" + e, "old\n");
    }
    std::string line;
    for (const std::string& a : c.arguments) line += a + " ";
    RunResult r = Tav(c.arguments);
    EXPECT_EQ(r.exitCode, 1) << line << r.out;
    EXPECT_EQ(EntriesBelow(out), c.after) << line << r.out;
    for (const std::string& e : c.before) {
      if (e.back() != '/') {
        EXPECT_EQ(ReadFile(out + "/" + e), "old\n") << line;
      }
    }
    EXPECT_TRUE(Contains(r.out, "unpacked into   : " + out + "/")) << line << r.out;
  }
  // tavfast has the option too.
  EXPECT_EQ(Run(BuiltProgram("tavfast"), {"bomb.zip", "-x", "--fresh", "-Wfast"}).exitCode, 1);
  EXPECT_EQ(EntriesBelow(work + "/fast"), (std::set<std::string>{"bomb/", "bomb/a.txt", "bomb/b.txt", "bomb/t.txt"}));
  // A target that does not exist yet is made, with its parents.
  EXPECT_EQ(Tav({"one.zip", "-x", "--fresh", "-Wnew/deeper"}).exitCode, 1);
  EXPECT_EQ(EntriesBelow(work + "/new"), (std::set<std::string>{"deeper/", "deeper/a.txt"}));
  // Into the current directory, when no -W is given; the directory renamed
  // after the archive gets the usual mode, not the private one.
  RunResult here = Tav({"bomb.zip", "-x", "--fresh"});
  EXPECT_EQ(here.exitCode, 1);
  EXPECT_EQ(ReadFile(work + "/bomb/t.txt"), "t\n");
  struct stat st;
  ASSERT_EQ(stat((work + "/bomb").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & 0055, 0u);
}

// Every sample of every type, whatever its unarchiver does with
// directories: a type that is extracted leaves exactly one new entry in the
// target, the one the run names; only a failed run leaves its private
// directory, and names it, unless it unpacked nothing. A type that is only
// identified leaves nothing.
TEST_F(LongOptionRuns, FreshForEverySample) {
  std::string samples = dir.File("samples");
  ProgramCall make;
  make.program = "/bin/sh";
  make.arguments = {std::string(TAV_SOURCE_DIR) + "/samples/make-samples.sh", samples};
  ASSERT_EQ(RunProgram(make).exitCode, 0);
  for (auto& entry : fs::directory_iterator(samples)) {
    if (entry.is_directory()) continue;
    std::string name = entry.path().filename().string();
    std::string out = work + "/out-" + name;
    std::vector<std::string> arguments{entry.path().string(), "-x", "-p", "--fresh", "-W" + out, "--json"};
    if (name.rfind("secret.", 0) == 0) arguments.push_back("-gsecret");
    RunResult r = Tav(arguments);
    RunResult back = ReadJson(r.out, "result error_level unpacked_to kept_in");
    ASSERT_EQ(back.exitCode, 0) << name << r.out;
    std::set<std::string> left = HostEntries(out);
    if (Contains(back.out, "result=\"not supported\"")) {
      EXPECT_TRUE(left.empty()) << name;
      continue;
    }
    if (left.empty()) {
      // A run that failed before it unpacked anything (a hostile member the
      // unarchiver refuses) leaves nothing, not even its private directory.
      EXPECT_FALSE(Contains(back.out, "error_level=0")) << name << back.out;
      EXPECT_TRUE(Contains(back.out, "unpacked_to=null kept_in=null")) << name << back.out;
      continue;
    }
    ASSERT_EQ(left.size(), 1u) << name << back.out << r.err;
    const std::string& only = *left.begin();
    if (only.rfind(".tav-", 0) == 0) {
      // A member that the unarchiver cannot unpack (PAK's crushed one): the
      // run failed and says so, and its files wait in the private directory.
      EXPECT_FALSE(Contains(back.out, "error_level=0")) << name << back.out;
      EXPECT_TRUE(Contains(back.out, "unpacked_to=null kept_in=\"" + out + "/" + only + "\"")) << name;
      continue;
    }
    EXPECT_EQ(back.out, "result=\"done\" error_level=0 unpacked_to=\"" + out + "/" + only + "\" kept_in=null\n")
        << name;
  }
}

// A failing unarchiver: what it unpacked stays in the private directory,
// which the run names; nothing reaches the target.
TEST_F(LongOptionRuns, FreshAfterAFailure) {
  std::string big(20000, 'x');
  WriteFile(tree + "/big", big);
  InTree("tar -cf whole.tar a.txt big && head -c 6000 whole.tar > ../work/cut.tar");
  MakeDirectories(work + "/out");
  WriteFile(work + "/out/a.txt", "old\n");
  RunResult r = Tav({"cut.tar", "-x", "--fresh", "-Wout"});
  EXPECT_EQ(r.exitCode, 1);
  const std::string marker = ":-( unpacked files kept in " + work + "/out/.tav-";
  std::size_t at = r.out.find(marker);
  ASSERT_NE(at, std::string::npos) << r.out;
  std::string kept = r.out.substr(at + 27, r.out.find('\n', at) - at - 27);
  EXPECT_EQ(ReadFile(kept + "/a.txt"), "new a\n");
  EXPECT_EQ(ReadFile(work + "/out/a.txt"), "old\n");
  EXPECT_EQ(EntriesBelow(work + "/out").count("a.txt.1"), 0u);

  RunResult quiet = Tav({"cut.tar", "-x", "-q", "--fresh", "-Wout", "--json"});
  RunResult back = ReadJson(quiet.out, "result error_level unpacked_to kept_in");
  EXPECT_TRUE(Contains(back.out, "result=\"done\" error_level=2 unpacked_to=null kept_in=\"" + work + "/out/.tav-"))
      << back.out << back.err;
  // Said even when quiet, on standard error with the rest of the run's talk.
  EXPECT_TRUE(Contains(quiet.err, ":-( unpacked files kept in " + work + "/out/.tav-")) << quiet.err;
}

// An unarchiver broken off by Ctrl-C: what it wrote stays in the private
// directory, and the run says where.
TEST_F(LongOptionRuns, FreshAfterABreak) {
  WriteFile(work + "/HALFWAY.DAT", ReadFile(std::string(TAV_SOURCE_DIR) + "/tests/configs/HALFWAY.DAT"));
  ASSERT_EQ(Tav({"-c./halfway"}).exitCode, 7);
  MakeDirectories(dir.File("bin"));
  WriteFile(dir.File("bin/tavhalfway"), "#!/bin/sh\necho part > \"$2/part\"\necho more > \"$2/more\"\nkill -INT $$\n");
  chmod(dir.File("bin/tavhalfway").c_str(), 0755);
  WriteFile(work + "/a.hlf", "HALF and more\n");
  ProgramCall call;
  call.program = BuiltProgram("tav");
  call.arguments = {"a.hlf", "-u./halfway", "-x", "--fresh", "-Wout", "--json"};
  call.directory = work;
  call.environment = {{"HOME", dir.path}, {"XDG_CONFIG_HOME", dir.File("config")},
                      {"PATH", dir.File("bin") + ":" + TAV_BIN_DIR + ":/usr/bin:/bin"}};
  call.unset = {"COMSPEC", "TAVENVBLOCK"};
  RunResult r = RunProgram(call);
  RunResult back = ReadJson(r.out, "error_level unpacked_to kept_in");
  EXPECT_TRUE(Contains(back.out, "error_level=130 unpacked_to=null kept_in=\"" + work + "/out/.tav-")) << back.out << r.err;
  std::set<std::string> left = HostEntries(work + "/out");
  ASSERT_EQ(left.size(), 1u);
  std::string kept = work + "/out/" + *left.begin();
  EXPECT_TRUE(Contains(r.err, ":-( unpacked files kept in " + kept + "\n")) << r.err;
  EXPECT_EQ(HostEntries(kept), (std::set<std::string>{"more", "part"}));
}

// Standard output holds JSON lines only, one per file, valid for any name:
// a name that is not UTF-8 comes whole in "path_bytes" too.
TEST_F(LongOptionRuns, JsonForHostileNames) {
  InTree("zip -q ../work/base.zip a.txt");
  const std::vector<std::string> names = {"q\"uote.zip", "back\\slash.zip", "lat\xe9in.zip", "50% off.zip",
                                          "two  blanks.zip", "ok\xc3\xa9.zip", "junk.zip"};
  for (const std::string& n : names) fs::copy_file(work + "/base.zip", work + "/" + n);
  WriteFile(work + "/junk.zip", "no archive at all\n");
  RunResult r = Tav({"*.zip", "--json"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(Contains(r.err, "processing file : ")) << r.err;
  RunResult back = ReadJson(r.out, "path identified type");
  ASSERT_EQ(back.exitCode, 0) << back.err << r.out;
  auto hex = [](const std::string& s) {
    static const char digits[] = "0123456789abcdef";
    std::string h;
    for (unsigned char c : s) h += std::string{digits[c >> 4], digits[c & 15]};
    return h;
  };
  std::string path = work + "/";
  EXPECT_EQ(back.out,
            "path=\"" + path + "50% off.zip\" identified=true type=\"ZIP\"\n"
            "path=\"" + path + "back\\\\slash.zip\" identified=true type=\"ZIP\"\n"
            "path=\"" + path + "base.zip\" identified=true type=\"ZIP\"\n"
            "path=\"" + path + "junk.zip\" identified=false type=null\n"
            "path=\"" + hex(path + "lat\xe9in.zip") + "\" identified=true type=\"ZIP\"\n"
            "path=\"" + path + "ok\\u00e9.zip\" identified=true type=\"ZIP\"\n"
            "path=\"" + path + "q\\\"uote.zip\" identified=true type=\"ZIP\"\n"
            "path=\"" + path + "two  blanks.zip\" identified=true type=\"ZIP\"\n");

  // An action run: the unarchiver's listing goes to standard error.
  RunResult list = Tav({"base.zip", "-l", "--json"});
  EXPECT_EQ(list.exitCode, 1);
  EXPECT_TRUE(Contains(list.err, "a.txt")) << list.err;
  RunResult listed = ReadJson(list.out, "action result program error_level description");
  EXPECT_EQ(listed.out,
            "action=\"listing\" result=\"done\" program=\"/usr/bin/unzip\" error_level=0 "
            "description=\"ZIP archive, version 1.0 to extract, 1 entries, first one stored\"\n")
      << listed.err;
  RunResult none = ReadJson(Tav({"junk.zip", "-l", "--json"}).out, "action result program error_level");
  EXPECT_EQ(none.out, "action=\"listing\" result=\"not identified\" program=null error_level=null\n");
}

// A reader of the JSON lines that went away ends the run as a closed
// standard output does: after the file whose line found it gone, by SIGPIPE.
TEST_F(LongOptionRuns, JsonReaderGone) {
  InTree("zip -q ../work/first.zip a.txt && zip -q ../work/second.zip b.txt");
  std::string script =
      "import os, subprocess, sys\n"
      "r, w = os.pipe()\n"
      "os.close(r)\n"
      "p = subprocess.run(sys.argv[1:], stdout=w, stderr=subprocess.DEVNULL)\n"
      "print(p.returncode)\n";
  RunResult r = Run("/usr/bin/python3", {"-c", script, BuiltProgram("tav"), "first.zip", "second.zip", "-x", "-Wout", "--json"});
  EXPECT_EQ(r.out, "-13\n") << r.err;
  EXPECT_EQ(HostEntries(work + "/out"), (std::set<std::string>{"a.txt"}));
}

TEST_F(LongOptionRuns, JsonForPrograms) {
  RunResult r = Tav({std::string(TAV_SOURCE_DIR) + "/samples/fixtures/dosprog.exe", "--json"});
  RunResult back = ReadJson(r.out, "type exe");
  EXPECT_TRUE(Contains(back.out, "exe={\"header\": 64, \"image\": ")) << back.out << back.err;
  RunResult fast = Run(BuiltProgram("tavfast"), {std::string(TAV_SOURCE_DIR) + "/samples/fixtures/dosprog.exe", "--json"});
  EXPECT_EQ(ReadJson(fast.out, "description").out, "description=null\n");
}

}  // namespace
}  // namespace tavtest
