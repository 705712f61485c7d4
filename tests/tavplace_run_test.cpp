// Runs of tavplace: the unarchiver's exit code comes through, what it wrote
// lands in the target, and what cannot be put in place is kept.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <map>
#include <string_view>

#include "testing/program_run.h"

extern char** environ;

namespace tavtest {
namespace {

namespace fs = std::filesystem;

RunResult Tavplace(const std::string& target, std::vector<std::string> before, const std::string& script) {
  ProgramCall call;
  call.program = "tavplace";
  call.arguments = {target};
  call.arguments.insert(call.arguments.end(), before.begin(), before.end());
  for (const char* word : {"/bin/sh", "-c"}) call.arguments.push_back(word);
  call.arguments.push_back(script);
  return RunProgram(call);
}

// Starts a program in the background: its standard error goes to errorFile,
// its output nowhere; variables are set over the inherited environment, and
// COMSPEC and TAVENVBLOCK are taken out of it.
pid_t Spawn(std::vector<std::string> words, const std::map<std::string, std::string>& variables,
            const std::string& directory, const std::string& errorFile) {
  std::map<std::string, std::string> all;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::size_t eq = entry.find('=');
    if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  all.erase("COMSPEC");
  all.erase("TAVENVBLOCK");
  for (auto& [k, v] : variables) all[k] = v;
  std::vector<std::string> entries;
  for (auto& [k, v] : all) entries.push_back(k + "=" + v);
  std::vector<char*> argv, envp;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  for (std::string& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string before = fs::current_path();
  if (!directory.empty()) fs::current_path(directory);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  fs::current_path(before);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Waits for a file that a stand-in makes when it runs, some ten seconds at
// most, so that a broken run cannot hang the tests.
bool AppearsSoon(const std::string& path) {
  for (int i = 0; i < 1000 && !fs::exists(path); ++i) usleep(10000);
  return fs::exists(path);
}

// A stand-in unarchiver: notes the program that started it, writes "a" and
// "sub/b", says that it runs, and waits until a signal ends it, which it
// notes in "got".
std::string WaitingUnarchiver(const std::string& marks) {
  std::string script = "readlink /proc/$PPID/exe > \"" + marks + "/parent\"; cat /proc/$PPID/comm > \"" + marks +
                       "/parent-name\"; ";
  for (const char* name : {"TERM", "HUP"})
    script += "trap 'kill $p; echo " + std::string(name) + " > \"" + marks + "/got\"; exit 143' " + name + "; ";
  return script + "mkdir sub; echo new > a; echo b > sub/b; sleep 30 & p=$!; : > \"" + marks + "/started\"; wait $p";
}

// The program that started the stand-in, as it noted it.
std::string ParentOf(const std::string& marks) {
  std::vector<std::string> lines = Lines(ReadFile(marks + "/parent"));
  return lines.empty() ? std::string() : lines[0];
}

std::string RealPath(const std::string& path) { return fs::weakly_canonical(path).string(); }

// PATH for tavcmd: the given directory first, where it finds tavplace.
std::string PathFrom(const std::string& directory) { return directory + ":/usr/bin:/bin"; }

std::vector<std::string> FreshDirectoriesIn(const std::string& dir) {
  std::vector<std::string> fresh;
  for (const std::string& name : ListDirectory(dir))
    if (name.rfind(".tav-", 0) == 0) fresh.push_back(name);
  return fresh;
}

TEST(Tavplace, PutsTheFilesInPlaceAndGivesTheUnarchiversExitCode) {
  ScratchDirectory dir;
  // The target and its parents are made; the exit code is the program's.
  std::string target = dir.File("new/out");
  RunResult r = Tavplace(target, {}, "mkdir sub && echo a > a && echo b > sub/b && exit 3");
  EXPECT_EQ(r.exitCode, 3) << r.err;
  EXPECT_EQ(ReadFile(target + "/a"), "a\n");
  EXPECT_EQ(ReadFile(target + "/sub/b"), "b\n");
  EXPECT_TRUE(FreshDirectoriesIn(target).empty());
  // -k keeps what is there; without it the new file replaces it.
  EXPECT_EQ(Tavplace(target, {"-k"}, "echo new > a").exitCode, 0);
  EXPECT_EQ(ReadFile(target + "/a"), "a\n");
  EXPECT_EQ(Tavplace(target, {}, "echo new > a").exitCode, 0);
  EXPECT_EQ(ReadFile(target + "/a"), "new\n");
}

TEST(Tavplace, KeepsWhatCannotBePutInPlace) {
  ScratchDirectory dir;
  fs::create_directories(dir.File("out/a"));
  RunResult r = Tavplace(dir.File("out"), {}, "echo a > a");
  EXPECT_EQ(r.exitCode, 1);
  std::vector<std::string> fresh = FreshDirectoriesIn(dir.File("out"));
  ASSERT_EQ(fresh.size(), 1u) << r.err;
  EXPECT_EQ(ReadFile(dir.File("out/" + fresh[0] + "/a")), "a\n");
  EXPECT_NE(r.err.find(fresh[0]), std::string::npos) << r.err;
}

// Another process swaps the target for a link while the unarchiver runs,
// with a directory of the fresh directory's name waiting behind the link:
// the files still go where the target was opened, and nothing behind the
// link is moved or removed.
TEST(Tavplace, ATargetSwappedForALinkIsNotFollowed) {
  ScratchDirectory dir;
  const std::string target = dir.File("out"), outside = dir.File("outside");
  fs::create_directories(target);
  fs::create_directories(outside);
  const std::string swap = "echo new > a && n=$(basename \"$PWD\") && mkdir \"" + outside +
                           "/$n\" && echo victim > \"" + outside + "/$n/v\" && mv \"" + target + "\" \"" +
                           target + ".moved\" && ln -s \"" + outside + "\" \"" + target + "\"";
  RunResult r = Tavplace(target, {}, swap);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadFile(target + ".moved/a"), "new\n");
  std::vector<std::string> behind = ListDirectory(outside);
  ASSERT_EQ(behind.size(), 1u) << r.err;
  EXPECT_EQ(ReadFile(outside + "/" + behind[0] + "/v"), "victim\n");
  EXPECT_TRUE(FreshDirectoriesIn(target + ".moved").empty());
}

// SIGTERM or SIGHUP while the unarchiver runs: it gets the signal, what it
// wrote goes in under free names, what would replace a file stays in the
// fresh directory (the file there is kept whole), and tavplace ends by the
// same signal. The same for a tavcmd line that names the tavplace beside
// it, which tavcmd runs in its own process: tavcmd ends by the signal once
// the files are in, its block file removed.
TEST(Tavplace, ASignalReachesTheUnarchiverAndLosesNothing) {
  struct Case {
    int signalNumber;
    bool taken;  // the target already holds a file of the name "a"
    bool throughTavcmd;
  } cases[] = {{SIGTERM, false, false}, {SIGTERM, true, false}, {SIGHUP, false, false}, {SIGHUP, true, false},
               {SIGTERM, false, true},  {SIGTERM, true, true},  {SIGHUP, false, true},  {SIGHUP, true, true}};
  for (const Case& c : cases) {
    ScratchDirectory dir;
    std::string target = dir.File("out");
    std::string marks = dir.File("marks");
    for (const char* d : {"out", "marks", "temp"}) fs::create_directories(dir.File(d));
    if (c.taken) WriteFile(target + "/a", "old\n");
    pid_t pid;
    if (c.throughTavcmd) {
      WriteFile(dir.File("waitunp"), WaitingUnarchiver(marks) + "\n");
      pid = Spawn({BuiltProgram("tavcmd"), "/c", "tavplace " + target + " /bin/sh " + dir.File("waitunp")},
                  {{"PATH", PathFrom(TAV_BIN_DIR)}, {"TEMP", dir.File("temp")}}, "", dir.File("err"));
    } else {
      pid = Spawn({BuiltProgram("tavplace"), target, "/bin/sh", "-c", WaitingUnarchiver(marks)}, {}, "",
                  dir.File("err"));
    }
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(AppearsSoon(marks + "/started")) << "the unarchiver did not start";
    kill(pid, c.signalNumber);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    std::string shown = std::to_string(c.signalNumber) + (c.taken ? " taken" : " free") +
                        (c.throughTavcmd ? " tavcmd" : " tavplace");
    ASSERT_TRUE(WIFSIGNALED(status)) << shown << " " << status;
    EXPECT_EQ(WTERMSIG(status), c.signalNumber) << shown;
    EXPECT_TRUE(fs::exists(marks + "/got")) << shown;
    EXPECT_EQ(ParentOf(marks), RealPath(BuiltProgram(c.throughTavcmd ? "tavcmd" : "tavplace"))) << shown;
    EXPECT_TRUE(ListDirectory(dir.File("temp")).empty()) << shown;  // no block file left
    EXPECT_EQ(ReadFile(target + "/sub/b"), "b\n") << shown;
    std::vector<std::string> fresh = FreshDirectoriesIn(target);
    std::string err = ReadFile(dir.File("err"));
    if (c.taken) {
      EXPECT_EQ(ReadFile(target + "/a"), "old\n") << shown;
      ASSERT_EQ(fresh.size(), 1u) << shown;
      EXPECT_EQ(ListDirectory(target + "/" + fresh[0]), std::vector<std::string>{"a"}) << shown;
      EXPECT_EQ(ReadFile(target + "/" + fresh[0] + "/a"), "new\n") << shown;
      EXPECT_NE(err.find(target + "/" + fresh[0]), std::string::npos) << shown << err;
    } else {
      EXPECT_EQ(ReadFile(target + "/a"), "new\n") << shown;
      EXPECT_TRUE(fresh.empty()) << shown;
      EXPECT_EQ(err, "") << shown;
    }
  }
}

// A tavcmd that ignores SIGHUP (a secondary one, under nohup) passed none on
// to the program it ran, and does not to the unarchiver of the placement it
// does itself; a SIGTERM that comes next is sent on.
TEST(Tavplace, ASignalThatTavcmdIgnoresStaysIgnoredInItsPlacement) {
  ScratchDirectory dir;
  std::string target = dir.File("out");
  std::string marks = dir.File("marks");
  for (const char* d : {"out", "marks"}) fs::create_directories(dir.File(d));
  WriteFile(dir.File("waitunp"), WaitingUnarchiver(marks) + "\n");
  struct sigaction ignore{}, before{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGHUP, &ignore, &before);  // inherited by the spawned tavcmd
  pid_t pid = Spawn({BuiltProgram("tavcmd"), "/c", "tavplace " + target + " /bin/sh " + dir.File("waitunp")},
                    {{"PATH", PathFrom(TAV_BIN_DIR)}, {"TAVENVBLOCK", dir.File("block")}}, "", dir.File("err"));
  sigaction(SIGHUP, &before, nullptr);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(AppearsSoon(marks + "/started")) << "the unarchiver did not start";
  kill(pid, SIGHUP);
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(ReadFile(marks + "/got"), "TERM\n");
  EXPECT_EQ(ParentOf(marks), RealPath(BuiltProgram("tavcmd")));
  EXPECT_EQ(ReadFile(target + "/sub/b"), "b\n");
}

// The whole chain: SIGTERM to tav while its script runs tavplace, which runs
// the unarchiver. The signal goes down through tavcmd to the unarchiver,
// its files are put in place, no fresh directory is left, and tav ends by
// the signal.
TEST(Tavplace, ATerminatedRunOfTavLeavesNoFreshDirectory) {
  ScratchDirectory dir;
  std::string marks = dir.File("marks");
  for (const char* d : {"marks", "bin", "work", "temp", "config/tav"}) fs::create_directories(dir.File(d));
  WriteFile(dir.File("bin/waitunp"), "#!/bin/sh\n" + WaitingUnarchiver(marks) + "\n");
  fs::permissions(dir.File("bin/waitunp"), fs::perms::owner_all);
  WriteFile(dir.File("config/tav/WAITING.DAT"),
            "; ZIP through a stand-in that waits under tavplace.\r\n"
            "Waiting\r\nWAITUNP TAVPLACE\r\n0\r\n#80#75#3#4 ;== waiting\r\n"
            "#ALT #OUT @OWR(,-k) #UNP #OFN\r\n*\r\n*\r\n*\r\n.ZIP\r\n; end\r\n");
  WriteFile(dir.File("work/a.zip"), "PK\x03\x04" + std::string(26, '\0'));
  std::map<std::string, std::string> variables = {
      {"HOME", dir.path}, {"XDG_CONFIG_HOME", dir.File("config")}, {"TEMP", dir.File("temp")},
      {"PATH", dir.File("bin") + ":" + PathWithBuiltPrograms()}};
  ProgramCall compile;
  compile.program = "tav";
  compile.arguments = {"-cwaiting"};
  compile.environment = variables;
  compile.unset = {"COMSPEC", "TAVENVBLOCK"};
  ASSERT_EQ(RunProgram(compile).exitCode, 7);
  std::string target = dir.File("out");
  pid_t tav = Spawn({BuiltProgram("tav"), "a.zip", "-x", "-w" + target, "-uwaiting"}, variables, dir.File("work"),
                    dir.File("err"));
  ASSERT_GT(tav, 0);
  ASSERT_TRUE(AppearsSoon(marks + "/started")) << ReadFile(dir.File("err"));
  kill(tav, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(tav, &status, 0), tav);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  // The interpreter, built into tav and run in a copy of it, did the
  // placement itself, and ended only once the files were in; tav waited for
  // it.
  EXPECT_EQ(ParentOf(marks), RealPath(BuiltProgram("tav")));
  EXPECT_EQ(ReadFile(marks + "/parent-name"), "tavcmd\n");
  EXPECT_TRUE(fs::exists(marks + "/got"));
  EXPECT_EQ(ReadFile(target + "/a"), "new\n");
  EXPECT_EQ(ReadFile(target + "/sub/b"), "b\n");
  EXPECT_TRUE(FreshDirectoriesIn(target).empty());
  EXPECT_TRUE(ListDirectory(dir.File("temp")).empty());  // nor a block file or the run's directory
}

// Where a tavcmd line names tavplace by its path: the one shipped beside
// it, also by a link, is done in tavcmd's own process; another file of the
// name is a program of its own. (A bare name is the one beside tavcmd.) Either way the unarchiver runs in the fresh
// directory, with the line as written for CMDLINE and the block named.
TEST(Tavplace, TavcmdDoesTheWorkOfItsOwnTavplaceOnly) {
  ScratchDirectory dir;
  fs::create_directories(dir.File("linked"));
  fs::create_directories(dir.File("copied"));
  fs::create_symlink(BuiltProgram("tavplace"), dir.File("linked/tavplace"));
  fs::copy_file(BuiltProgram("tavplace"), dir.File("copied/tavplace"));
  WriteFile(dir.File("report"),
            "readlink /proc/$PPID/exe > parent; pwd > where; echo \"$CMDLINE\" > cmdline; "
            "test -n \"$TAVENVBLOCK\" && echo block > block\n");
  struct Case {
    std::string pathDirectory;
    std::string runBy;
  } cases[] = {{TAV_BIN_DIR, BuiltProgram("tavcmd")},
               {dir.File("linked"), BuiltProgram("tavcmd")},
               {dir.File("copied"), dir.File("copied/tavplace")}};
  for (const Case& c : cases) {
    std::string target = dir.File("out");
    fs::remove_all(target);
    ProgramCall call;
    call.program = "tavcmd";
    std::string rest = " " + target + " /bin/sh " + dir.File("report");
    call.arguments = {"/c", c.pathDirectory + "/tavplace" + rest};
    call.environment = {{"PATH", PathFrom(c.pathDirectory)}, {"TEMP", dir.path}};
    call.unset = {"TAVENVBLOCK", "CMDLINE"};
    RunResult r = RunProgram(call);
    EXPECT_EQ(r.exitCode, 0) << c.pathDirectory << r.err;
    EXPECT_EQ(ReadFile(target + "/parent"), RealPath(c.runBy) + "\n") << c.pathDirectory;
    EXPECT_EQ(ReadFile(target + "/where").rfind(RealPath(target) + "/.tav-", 0), 0u) << ReadFile(target + "/where");
    EXPECT_EQ(ReadFile(target + "/cmdline"), c.pathDirectory + "/tavplace" + rest + "\n") << c.pathDirectory;
    EXPECT_EQ(ReadFile(target + "/block"), "block\n") << c.pathDirectory;
    EXPECT_TRUE(FreshDirectoriesIn(target).empty()) << c.pathDirectory;
  }
}

// A tavcmd line gets the same from the tavplace beside it, done in tavcmd's
// process, as from a copy of the program on PATH: the exit code as the
// ERRORLEVEL, the line's redirected input for the unarchiver, kept and
// replaced files, and an unarchiver ended by a signal or the break key,
// whose files go in under free names only.
TEST(Tavplace, TavcmdLinesGetWhatTheProgramGives) {
  struct Case {
    std::string name;
    std::string before;  // in the target: "" nothing, "file" a, "directory" a
    std::string line;    // after "tavplace TARGET"
    int exitCode;        // -1: ended by SIGINT
    std::string a;       // the target's file a afterwards, "" none
    std::string left;    // the a left in the fresh directory, "" none left
  } cases[] = {
      {"replaced", "file", " /bin/sh -c \"echo new > a\"", 0, "new\n", ""},
      // A failed unarchiver may have cut its file short: it replaces nothing.
      {"failed", "file", " /bin/sh -c \"echo new > a; exit 3\"", 3, "old\n", "new\n"},
      {"kept", "file", " -k /bin/sh -c \"echo new > a\"", 0, "old\n", ""},
      {"answer file", "", " /bin/sh -c \"cat > a\" < answers", 0, "y\r\n", ""},
      {"ended by a signal", "file", " /bin/sh -c \"echo new > a; kill -KILL $$\"", 128 + SIGKILL, "old\n", "new\n"},
      {"broken by the key", "file", " /bin/sh -c \"echo new > a; kill -INT $$\"", -1, "old\n", "new\n"},
      {"not placed", "directory", " /bin/sh -c \"echo new > a\"", 1, "", "new\n"},
      {"wrong words", "", " -k", 2, "", ""},
  };
  ScratchDirectory copy;
  fs::copy_file(BuiltProgram("tavplace"), copy.File("tavplace"));
  for (const Case& c : cases) {
    for (const std::string& pathDirectory : {std::string(TAV_BIN_DIR), copy.path}) {
      ScratchDirectory dir;
      std::string target = dir.File("out");
      fs::create_directories(target);
      if (c.before == "file") WriteFile(target + "/a", "old\n");
      if (c.before == "directory") fs::create_directories(target + "/a");
      WriteFile(dir.File("answers"), "y\r\n");
      ProgramCall call;
      call.program = "tavcmd";
      call.arguments = {"/c", "tavplace " + target + c.line};
      call.directory = dir.path;
      call.environment = {{"PATH", PathFrom(pathDirectory)}, {"TEMP", dir.path}};
      call.unset = {"TAVENVBLOCK"};
      RunResult r = RunProgram(call);
      std::string shown = c.name + " from " + pathDirectory;
      if (c.exitCode < 0) {
        EXPECT_EQ(r.endSignal, SIGINT) << shown;
      } else {
        EXPECT_EQ(r.exitCode, c.exitCode) << shown << r.err;
      }
      if (c.before == "directory") {
        EXPECT_TRUE(fs::is_directory(target + "/a")) << shown;
      } else if (c.a.empty()) {
        EXPECT_FALSE(FileExists(target + "/a")) << shown;
      } else {
        EXPECT_EQ(ReadFile(target + "/a"), c.a) << shown;
      }
      std::vector<std::string> fresh = FreshDirectoriesIn(target);
      if (c.left.empty()) {
        EXPECT_TRUE(fresh.empty()) << shown;
      } else {
        ASSERT_EQ(fresh.size(), 1u) << shown;
        EXPECT_EQ(ReadFile(target + "/" + fresh[0] + "/a"), c.left) << shown;
        EXPECT_NE(r.err.find(fresh[0]), std::string::npos) << shown << r.err;
      }
    }
  }
}

TEST(Tavplace, RefusesAWrongCommandLine) {
  // No program; an output name that is a path, or none.
  for (std::vector<std::string> words : {std::vector<std::string>{"-k"}, {"-o", "../x", "/bin/true"},
                                         {"-o", "sub/x", "/bin/true"}, {"-o"}}) {
    ScratchDirectory dir;
    ProgramCall call;
    call.program = "tavplace";
    call.arguments = {dir.path};
    call.arguments.insert(call.arguments.end(), words.begin(), words.end());
    RunResult r = RunProgram(call);
    EXPECT_EQ(r.exitCode, 2) << words[0];
    EXPECT_NE(r.err.find("usage: tavplace DIR [-k] [-i] [-f] [-q] [-o NAME] [-s EXT] PROGRAM"), std::string::npos) << r.err;
    EXPECT_TRUE(ListDirectory(dir.path).empty());
  }
}

// With -i the words after the first "--" reach the program as patterns of
// both cases, each still one word; the words before it and the "--" itself
// stay as they are, and so do the masks without -i.
TEST(Tavplace, CaseFreeMasksAfterTheSeparator) {
  const std::string script = "printf '<%s>' \"$@\"";
  ProgramCall call;
  call.program = "tavplace";
  for (bool caseFree : {true, false}) {
    ScratchDirectory dir;
    call.arguments = {dir.path};
    if (caseFree) call.arguments.push_back("-i");
    for (const char* word : {"/bin/sh", "-c", script.c_str(), "sh", "-xF", "--", "SUB/A?.T*", "-K", "X Y", "[1]", "--"})
      call.arguments.push_back(word);
    RunResult r = RunProgram(call);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, caseFree ? "<-xF><--><[Ss][Uu][Bb]/[Aa]?.[Tt]*><-[Kk]><[Xx] [Yy]><[[]1]><-->"
                              : "<-xF><--><SUB/A?.T*><-K><X Y><[1]><-->");
    EXPECT_TRUE(ListDirectory(dir.path).empty());
  }
}

namespace chain {

// Each program of a chain is a shell that notes that it ran ("ran-N" in
// marks), writes its files and ends with its level.
struct Step {
  std::string files;  // names to write, blank-separated ("" writes none)
  int level;
};

std::vector<std::string> ChainWords(const std::string& marks, const std::vector<Step>& steps) {
  std::vector<std::string> words;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    if (k > 0) words.insert(words.end(), {"--or", "sh"});
    else words.push_back("/bin/sh");
    std::string script = ": > \"" + marks + "/ran-" + std::to_string(k) + "\"; ";
    if (!steps[k].files.empty()) script += "for f in " + steps[k].files + "; do echo " + std::to_string(k) + " > $f; done; ";
    words.insert(words.end(), {"-c", script + "exit " + std::to_string(steps[k].level)});
  }
  return words;
}

}  // namespace chain

// The programs of a chain run in turn, each in a directory of its own, until
// one ends with level 0 having placed a file (or, with masks, ends with 0);
// only its files are put in place, with its level; when every one fails, the
// first one's files and level stand, and no other program's file is mixed
// in. The note for tav says which program placed how many files.
TEST(TavplaceChain, TheFirstProgramThatDoesTheWorkIsPlaced) {
  struct Case {
    const char* name;
    std::vector<chain::Step> steps;
    bool masks;
    int exitCode;
    std::vector<std::string> inTarget;  // with the number of the step that wrote each
    std::vector<int> ran;
    const char* note;  // level, files, by the first, program (the shell)
  } cases[] = {
      {"first succeeds", {{"a", 0}, {"b", 0}}, false, 0, {"a:0"}, {0}, "0 1 1 /bin/sh"},
      {"first fails, second placed", {{"a half", 81}, {"b", 0}}, false, 0, {"b:1"}, {0, 1}, "0 1 0 "},
      {"first places nothing", {{"", 0}, {"b c", 0}}, false, 0, {"b:1", "c:1"}, {0, 1}, "0 2 0 "},
      {"with masks, level 0 is enough", {{"", 0}, {"b", 0}}, true, 0, {}, {0}, "0 0 1 /bin/sh"},
      {"all fail: the first one's files", {{"a", 3}, {"b", 4}, {"", 0}}, false, 3, {"a:0"}, {0, 1, 2},
       "3 1 1 /bin/sh"},
      {"all place nothing", {{"", 0}, {"", 0}}, false, 0, {}, {0, 1}, "0 0 1 /bin/sh"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    fs::create_directories(dir.File("marks"));
    ProgramCall call;
    call.program = "tavplace";
    call.arguments = {dir.File("out")};
    for (const std::string& w : chain::ChainWords(dir.File("marks"), c.steps)) call.arguments.push_back(w);
    call.environment = {{"TAVPLACE_NOTE", dir.File("note")}, {"TAVPLACE_MASKS", c.masks ? "1" : "0"}};
    RunResult r = RunProgram(call);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << r.err;
    std::vector<std::string> placed;
    for (const std::string& name : ListDirectory(dir.File("out"))) {
      std::vector<std::string> lines = Lines(ReadFile(dir.File("out/" + name)));
      placed.push_back(name + ":" + (lines.empty() ? "" : lines[0]));
    }
    EXPECT_EQ(placed, c.inTarget) << c.name;  // no fresh directory is left either
    for (std::size_t k = 0; k < c.steps.size(); ++k)
      EXPECT_EQ(fs::exists(dir.File("marks/ran-" + std::to_string(k))),
                std::find(c.ran.begin(), c.ran.end(), static_cast<int>(k)) != c.ran.end())
          << c.name << " step " << k;
    std::string note = ReadFile(dir.File("note"));
    EXPECT_EQ(note.rfind(c.note, 0), 0u) << c.name << ": " << note;
    // A program other than the first that placed the files is named.
    std::vector<std::string> fields;
    for (std::string_view rest = c.note; !rest.empty();) {
      std::size_t blank = std::min(rest.find(' '), rest.size());
      fields.emplace_back(rest.substr(0, blank));
      rest.remove_prefix(std::min(blank + 1, rest.size()));
    }
    bool byLater = fields.size() > 2 && fields[2] == "0";
    EXPECT_EQ(r.err.find("unpacked by") != std::string::npos, byLater) << c.name << r.err;
  }
}

// A program of the chain that is not installed is skipped, said with the
// package to install; one that is found is run.
TEST(TavplaceChain, AMissingProgramIsSkippedWithItsPackage) {
  ScratchDirectory dir;
  ProgramCall call;
  call.program = "tavplace";
  call.arguments = {dir.File("out"), "/bin/sh", "-c", "exit 9", "--or", "tavnosuchunpacker", "x",
                    "--or",          "7z",      "x",  "-y",     "-bd",  dir.File("none.7z"),
                    "--or",          "sh",      "-c", "echo b > b"};
  call.environment = {{"PATH", "/usr/bin:/bin"}};
  RunResult r = RunProgram(call);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadFile(dir.File("out/b")), "b\n");
  EXPECT_NE(r.err.find("TAVNOSUCHUNPACKER not found"), std::string::npos) << r.err;
  // 7z is found (and fails on the missing archive); its package table entry
  // is shown only for a missing one.
  EXPECT_EQ(r.err.find("p7zip-full"), std::string::npos) << r.err;
  ASSERT_TRUE(OnPath("7z"));
  call.environment = {{"PATH", "/nonexistent"}};
  call.arguments = {dir.File("out2"), "/bin/sh", "-c", "exit 9", "--or", "7z", "x"};
  r = RunProgram(call);
  EXPECT_EQ(r.exitCode, 9) << r.err;
  EXPECT_NE(r.err.find("install it with: apt-get install p7zip-full"), std::string::npos) << r.err;
}

// "--or" parts the chain only before a bare program name: after it, a path
// or an option (an archive's path, a password that reads "--or") stays an
// argument of the program, so no archive can name a program to run.
TEST(TavplaceChain, OnlyABareProgramNameStartsAnotherStep) {
  ScratchDirectory dir;
  WriteFile(dir.File("planted"), "#!/bin/sh\necho ran > \"$0.ran\"\n");
  fs::permissions(dir.File("planted"), fs::perms::owner_all);
  for (const std::string& after : {dir.File("planted"), std::string("-p"), std::string("./planted")}) {
    ProgramCall call;
    call.program = "tavplace";
    call.directory = dir.path;
    call.arguments = {dir.File("out"), "/bin/sh", "-c", "echo \"$@\" > args; exit 5", "sh", "--or", after};
    RunResult r = RunProgram(call);
    EXPECT_EQ(r.exitCode, 5) << after << r.err;
    EXPECT_EQ(ReadFile(dir.File("out/args")), "--or " + after + "\n") << after;
    EXPECT_FALSE(fs::exists(dir.File("planted.ran"))) << after;
    fs::remove(dir.File("out/args"));
  }
}

}  // namespace
}  // namespace tavtest
