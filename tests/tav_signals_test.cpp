// Runs of tav that are ended from outside: SIGTERM and SIGHUP while the
// script runs, a standard output whose reader is gone, and an interpreter
// that the user broke. The interpreter is a stand-in (COMSPEC, a shell
// script of the test) that says when it runs; the archives are ZIP files of
// tests/configs/ZIPTEST.DAT, compiled into the run's user directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "testing/program_run.h"

extern char** environ;

namespace tavtest {
namespace {

struct SignalRun {
  ScratchDirectory dir;
  std::string work = dir.File("work");
  std::string temp = dir.File("temp");  // TEMP: the run's private directory is made in it
  std::string marks = dir.File("marks");
  std::string shell = dir.File("interpreter");
  std::string bin = dir.File("bin");  // FAILZIP, the unarchiver of the backed-up type

  explicit SignalRun(const std::string& interpreterBody) {
    for (const std::string& d : {work, temp, marks, bin, dir.File("config"), dir.File("config/tav")})
      mkdir(d.c_str(), 0700);
    WriteFile(bin + "/failzip", "#!/bin/sh\nexit 3\n");
    chmod((bin + "/failzip").c_str(), 0755);
    WriteFile(dir.File("config/tav/ZIPTEST.DAT"),
              ReadFile(std::string(TAV_SOURCE_DIR) + "/tests/configs/ZIPTEST.DAT"));
    WriteFile(shell, "#!/bin/sh\nMARKS='" + marks + "'\n" + interpreterBody);
    chmod(shell.c_str(), 0755);
    EXPECT_EQ(Run({"-cziptest"}).exitCode, 7);
    WriteFile(work + "/t1.doc", "first document\n");
    ProgramCall zip;
    zip.program = "/usr/bin/zip";
    zip.directory = work;
    for (const char* name : {"a.zip", "b.zip"}) {
      zip.arguments = {"-q", name, "t1.doc"};
      EXPECT_EQ(RunProgram(zip).exitCode, 0);
    }
  }
  std::map<std::string, std::string> Environment() const {
    return {{"HOME", dir.path},         {"XDG_CONFIG_HOME", dir.File("config")},
            {"TEMP", temp},             {"COMSPEC", shell},
            {"PATH", bin + ":/usr/bin:/bin"}};
  }
  RunResult Run(std::vector<std::string> arguments) {
    ProgramCall call;
    call.program = "tav";
    call.arguments = std::move(arguments);
    call.arguments.push_back("-uziptest");
    call.directory = work;
    call.environment = Environment();
    call.unset = {"TAVENVBLOCK"};
    return RunProgram(call);
  }
  // Starts tav with its standard output on the given descriptor and
  // returns its process number.
  pid_t Start(std::vector<std::string> arguments, int output) {
    std::string program = BuiltProgram("tav");
    arguments.insert(arguments.begin(), program);
    arguments.push_back("-uziptest");
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::map<std::string, std::string> variables;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      std::size_t eq = entry.find('=');
      if (eq != std::string::npos) variables[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    variables.erase("TAVENVBLOCK");
    for (auto& [k, v] : Environment()) variables[k] = v;
    std::vector<std::string> entries;
    for (auto& [k, v] : variables) entries.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (std::string& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(work);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    std::filesystem::current_path(cwd);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
  }
};

// Waits until the stand-in says that it runs; false when it never does
// (after some thirty seconds), so that a broken run cannot hang the tests.
bool WaitForFile(const std::string& path) {
  for (int i = 0; i < 3000; ++i) {
    if (FileExists(path)) return true;
    usleep(10000);
  }
  return false;
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The interpreter says that it runs, then waits until a signal ends it and
// notes which one it was.
const char* kWaitingInterpreter =
    "trap 'echo TERM > \"$MARKS/signal\"; kill $w; exit 143' TERM\n"
    "trap 'echo HUP > \"$MARKS/signal\"; kill $w; exit 129' HUP\n"
    "sleep 30 & w=$!\n"
    ": > \"$MARKS/started\"\n"
    "wait $w\n";

TEST(TavSignals, TerminationDuringTheScriptEndsChildAndCleansUp) {
  struct Case {
    int signalNumber;
    const char* noted;
  } cases[] = {{SIGTERM, "TERM\n"}, {SIGHUP, "HUP\n"}};
  for (const Case& c : cases) {
    SignalRun run(kWaitingInterpreter);
    int devnull = open("/dev/null", O_WRONLY);
    // A password: the script that holds it must go with the run.
    pid_t tav = run.Start({"a.zip", "b.zip", "-x", "-gsecret"}, devnull);
    close(devnull);
    ASSERT_GT(tav, 0);
    if (!WaitForFile(run.marks + "/started")) {
      kill(tav, SIGKILL);
      WaitFor(tav);
      FAIL() << "the script never started";
    }
    kill(tav, c.signalNumber);
    EXPECT_EQ(WaitFor(tav), 128 + c.signalNumber) << c.noted;
    EXPECT_EQ(ReadFile(run.marks + "/signal"), c.noted);
    // The private directory with the script, the answer files and the list
    // is gone, and the second archive was not started.
    EXPECT_EQ(ListDirectory(run.temp), std::vector<std::string>{}) << c.noted;
    EXPECT_EQ(ListDirectory(run.marks), (std::vector<std::string>{"signal", "started"}));
    EXPECT_EQ(ListDirectory(run.work), (std::vector<std::string>{"a.zip", "b.zip", "t1.doc"}));
  }
}

// A script ended before its last lines leaves the archive under its
// temporary name (flags 2) or removed with its copy in the run's directory
// (flags 1): tav puts it back. The stand-in does the script's first step
// itself, the REN or the COPY (and then, as a failing unarchiver may,
// removes the archive), and waits for the signal.
TEST(TavSignals, ArchiveComesBackAfterTheSignal) {
  const std::string firstStep =
      "script=${2#call }\n"
      "set -- $(grep -i -E '^(ren|copy) ' \"$script\" | tr -d '\\r')\n"
      "case $1 in\n"
      "  ren) mv \"$2\" \"$(dirname \"$2\")/$3\" ;;\n"
      "  COPY) cp \"$2\" \"$3\"; rm \"$2\" ;;\n"
      "esac\n";
  struct Case {
    const char* comment;
    const char* name;
  } cases[] = {{"TAVREN", "r.dat"}, {"TAVBAK", "k.zip"}};
  for (const Case& c : cases) {
    SignalRun run(firstStep + kWaitingInterpreter);
    ProgramCall zip;
    zip.program = "/usr/bin/zip";
    zip.directory = run.work;
    zip.arguments = {"-q", "-z", "made.zip", "t1.doc"};
    zip.input = std::string(c.comment) + "\n";
    ASSERT_EQ(RunProgram(zip).exitCode, 0);
    std::rename((run.work + "/made.zip").c_str(), (run.work + "/" + c.name).c_str());
    std::string bytes = ReadFile(run.work + "/" + c.name);
    int devnull = open("/dev/null", O_WRONLY);
    pid_t tav = run.Start({c.name, "-x"}, devnull);
    close(devnull);
    ASSERT_GT(tav, 0);
    if (!WaitForFile(run.marks + "/started")) {
      kill(tav, SIGKILL);
      WaitFor(tav);
      FAIL() << c.comment << ": the script never started";
    }
    kill(tav, SIGTERM);
    EXPECT_EQ(WaitFor(tav), 128 + SIGTERM) << c.comment;
    EXPECT_EQ(ReadFile(run.work + "/" + c.name), bytes) << c.comment;
    EXPECT_EQ(ListDirectory(run.work), (std::vector<std::string>{"a.zip", "b.zip", c.name, "t1.doc"})) << c.comment;
    EXPECT_EQ(ListDirectory(run.temp), std::vector<std::string>{}) << c.comment;
  }
}

TEST(TavSignals, ClosedOutputEndsQuietlyAndCleansUp) {
  SignalRun run(": > \"$MARKS/ran\"\n");
  // With an unarchiver to run, and a run that only identifies (its lines
  // are held to the end, and go out to nobody then).
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"a.zip", "-d"}, std::vector<std::string>{"a.zip", "b.zip", "-i"}}) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);  // the reader is gone before tav writes anything
    pid_t tav = run.Start(arguments, ends[1]);
    close(ends[1]);
    ASSERT_GT(tav, 0);
    EXPECT_EQ(WaitFor(tav), 128 + SIGPIPE) << arguments.back();
    EXPECT_EQ(ListDirectory(run.temp), std::vector<std::string>{});
    EXPECT_FALSE(FileExists(run.marks + "/ran"));  // nothing was started for nobody to read
  }
}

// As in "tav x.gz -d | head -c 5": the reader stops while the script
// writes, and tav finds it gone before the next archive.
TEST(TavSignals, ReaderThatStopsEarlyLeavesNothingBehind) {
  // More than a pipe holds, so that the script is still writing when the
  // reader goes.
  SignalRun run("i=0; while [ $i -lt 20000 ]; do echo 'member text of the archive'; i=$((i+1)); done\n");
  ProgramCall call;
  call.program = "/bin/sh";
  call.arguments = {"-c", "\"$TAV\" a.zip b.zip -d -uziptest | head -c 5; echo \" $?\""};
  call.directory = run.work;
  call.environment = run.Environment();
  call.environment["TAV"] = BuiltProgram("tav");
  RunResult r = RunProgram(call);
  // head's five bytes of the member, then its status: tav's own lines are
  // on standard error, and nothing more is started once the reader is gone.
  EXPECT_EQ(r.out, "membe 0\n");
  EXPECT_NE(r.err.find("processing file : " + run.work + "/a.zip"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("b.zip"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("error level"), std::string::npos) << r.err;
  EXPECT_EQ(ListDirectory(run.temp), std::vector<std::string>{});
}

// The interpreter ends itself by SIGINT, as it does when its user answers
// Y to "Terminate batch job (Y/N)?": the run stops before the next archive.
TEST(TavSignals, InterpreterBrokenByTheUserStopsTheRun) {
  // Also with a single archive, where no next file would poll the flag.
  for (const std::vector<std::string>& archives :
       {std::vector<std::string>{"a.zip", "b.zip"}, std::vector<std::string>{"a.zip"}}) {
    SignalRun run("echo run >> \"$MARKS/runs\"\nkill -INT $$\n");
    std::vector<std::string> arguments = archives;
    arguments.push_back("-x");
    RunResult r = run.Run(arguments);
    EXPECT_EQ(r.exitCode, 77) << r.out;
    EXPECT_EQ(Lines(r.out).back(), ":-( TAV aborted by user.");
    EXPECT_EQ(ReadFile(run.marks + "/runs"), "run\n");
    EXPECT_EQ(ListDirectory(run.temp), std::vector<std::string>{});
  }
  // An interpreter that only ended with status 130 was not broken.
  SignalRun plain("echo run >> \"$MARKS/runs\"\nexit 130\n");
  RunResult both = plain.Run({"a.zip", "b.zip", "-x"});
  EXPECT_EQ(both.exitCode, 0) << both.out;
  EXPECT_EQ(ReadFile(plain.marks + "/runs"), "run\nrun\n");
}

}  // namespace
}  // namespace tavtest
