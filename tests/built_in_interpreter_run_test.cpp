// Runs of tav whose scripts go to the interpreter that ships beside it,
// which tav has built in and runs in a copy of itself: which COMSPEC takes
// that way, what the copy and the unarchiver that it starts get compared
// with the interpreter's own program, and Ctrl-C at its question.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>

#include "testing/program_run.h"

namespace fs = std::filesystem;

namespace tavtest {
namespace {

// Types whose unarchiver is the test's stand-in REPORT, for every ZIP file:
// under tavplace, and started by the interpreter itself.
const char kPlacedType[] =
    "; ZIP through a stand-in that reports how it was started.\r\n"
    "Report\r\nREPORT TAVPLACE\r\n0\r\n#80#75#3#4 ;== reported\r\n"
    "#ALT #OUT @OWR(,-k) #UNP #OFN\r\n*\r\n*\r\n*\r\n.ZIP\r\n; end\r\n";
const char kDirectType[] =
    "; ZIP through a stand-in that reports how it was started.\r\n"
    "Report\r\nREPORT\r\n0\r\n#80#75#3#4 ;== reported\r\n"
    "#UNP #OFN\r\n*\r\n*\r\n*\r\n*\r\n*\r\n#UNP #OFN\r\n.ZIP\r\n; end\r\n";

struct ReportRun {
  ScratchDirectory dir;
  std::string work = dir.File("work");
  std::string temp = dir.File("temp");
  std::string bin = dir.File("bin");
  std::string target = dir.File("out");

  // body: what the stand-in does, in sh.
  explicit ReportRun(const std::string& body) {
    for (const char* d : {"work", "temp", "bin", "config/tav", "copy"}) fs::create_directories(dir.File(d));
    WriteFile(bin + "/report", "#!/bin/sh\n" + body + "\n");
    fs::permissions(bin + "/report", fs::perms::owner_all);
    WriteFile(dir.File("config/tav/REPORT.DAT"), kPlacedType);
    WriteFile(dir.File("config/tav/DIRECT.DAT"), kDirectType);
    WriteFile(work + "/a.zip", "PK\x03\x04" + std::string(26, '\0'));
    EXPECT_EQ(Tav({"-creport"}, std::nullopt).exitCode, 7);
    EXPECT_EQ(Tav({"-cdirect"}, std::nullopt, "tav", "", "direct").exitCode, 7);
  }
  std::map<std::string, std::string> Environment() const {
    return {{"HOME", dir.path},
            {"XDG_CONFIG_HOME", dir.File("config")},
            {"TEMP", temp},
            {"PATH", bin + ":" + PathWithBuiltPrograms()}};
  }
  // comspec: none leaves COMSPEC unset; program: the tav to run; block:
  // the environment block of the interpreter that started tav, if any.
  RunResult Tav(std::vector<std::string> arguments, const std::optional<std::string>& comspec,
                const std::string& program = "tav", const std::string& block = "",
                const std::string& configuration = "report") {
    ProgramCall call;
    call.program = program;
    call.arguments = std::move(arguments);
    call.arguments.push_back("-u" + configuration);
    call.directory = work;
    call.environment = Environment();
    call.unset = {"CMDLINE"};
    if (block.empty()) call.unset.push_back("TAVENVBLOCK");
    else call.environment["TAVENVBLOCK"] = block;
    if (comspec) call.environment["COMSPEC"] = *comspec;
    else call.unset.push_back("COMSPEC");
    return RunProgram(call);
  }
};

std::string RealPath(const std::string& path) { return fs::weakly_canonical(path).string(); }

// The stand-in notes the program that started it, that program's signal
// handling, its own, its environment (the block file's name is the run's
// own, and so are the fresh directory's, the kept-names file's, the
// failure note's and the placement's note), its current directory and its
// open files. The starting program holds every signal back from the fork
// until it has noted its child, and a child that runs first can find it
// there: its handling is read once it waits (a mask that stays blocked is
// still read, after some seconds, and fails the comparison).
const char kReporter[] =
    "here=$(pwd)\n"
    "cd \"$(dirname \"$0\")/..\"\n"
    "readlink /proc/$PPID/exe > parent\n"
    "cat /proc/$PPID/comm > name\n"
    "i=0; while [ $i -lt 500 ] && grep -q '^SigBlk:.*[1-9a-f]' /proc/$PPID/status; do sleep 0.01; i=$((i + 1)); done\n"
    "grep '^Sig[BIC]' /proc/$PPID/status > parent-signals\n"
    "while read -r l; do case $l in Sig[BIC]*) echo \"$l\";; esac; done < /proc/self/status > own-signals\n"
    "env | grep -v '^COMSPEC=' | sed 's/^TAVENVBLOCK=.*/TAVENVBLOCK=(the block)/; s/^TAVKEPT=.*/TAVKEPT=(the list)/; s/^TAVFAILED=.*/TAVFAILED=(the note)/; "
    "s/^TAVPLACE_NOTE=.*/TAVPLACE_NOTE=(the note)/; s#/[.]tav-[^/]*#/(fresh)#g' |"
    " sort > environment\n"
    "echo \"$here\" | sed 's#/[.]tav-[^/]*$#/(fresh)#' > directory\n"
    "ls /proc/$$/fd > files\n"
    "echo reported";

// COMSPEC unset, or naming the tavcmd beside tav in any way, runs the
// script in a copy of tav; an interpreter that is not the one beside tav is
// started as a program. Either way the interpreter goes by the name it was
// started by, and the copy and the unarchiver that it starts get exactly what the
// program started afresh gives them. The first case is that program: the
// shipped tavcmd, started by a copy of tav that has nothing beside it.
TEST(BuiltInInterpreter, RunsTheShippedInterpreterInACopyOfTav) {
  ReportRun run(kReporter);
  fs::create_symlink(BuiltProgram("tavcmd"), run.dir.File("link"));
  fs::copy_file(BuiltProgram("tav"), run.dir.File("copy/tav"));
  struct Case {
    std::string name;
    std::string tav;
    std::optional<std::string> comspec;
    std::string startedBy;  // the program file of the unarchiver's parent
  } cases[] = {
      {"started afresh", run.dir.File("copy/tav"), BuiltProgram("tavcmd"), BuiltProgram("tavcmd")},
      {"unset", "tav", std::nullopt, BuiltProgram("tav")},
      {"the shipped file", "tav", BuiltProgram("tavcmd"), BuiltProgram("tav")},
      {"a link to it", "tav", run.dir.File("link"), BuiltProgram("tav")},
      {"its name along PATH", "tav", std::string("tavcmd"), BuiltProgram("tav")},
  };
  // Both with the placement and with the unarchiver started by the
  // interpreter; and with tav run by a script of a tavcmd, which makes a
  // secondary interpreter of the one it runs: that one takes the
  // termination signals as it finds them.
  for (const std::string configuration : {"report", "direct"}) {
  for (const std::string& block : {std::string(), run.dir.File("outer-block")}) {
  std::map<std::string, std::string> started;  // by the program started afresh, the first case
  for (Case c : cases) {
    c.name += ", " + configuration + (block.empty() ? "" : ", secondary");
    for (const char* f : {"parent", "name", "parent-signals", "own-signals", "environment", "directory", "files"})
      fs::remove(run.dir.File(f));
    RunResult r = run.Tav({"a.zip", "-x", "-w" + run.target}, c.comspec, c.tav, block, configuration);
    EXPECT_EQ(r.exitCode, 1) << c.name << r.out << r.err;
    EXPECT_NE(r.out.find("\nreported\n"), std::string::npos) << c.name << r.out;
    EXPECT_EQ(ReadFile(run.dir.File("parent")), RealPath(c.startedBy) + "\n") << c.name;
    // the name it was started by, as the program would have
    std::string name = c.comspec ? fs::path(*c.comspec).filename().string() : "tavcmd";
    EXPECT_EQ(ReadFile(run.dir.File("name")), name + "\n") << c.name;
    std::string directory = configuration == "report" ? RealPath(run.target) + "/(fresh)" : RealPath(run.work);
    EXPECT_EQ(ReadFile(run.dir.File("directory")), directory + "\n") << c.name;
    EXPECT_TRUE(ListDirectory(run.temp).empty()) << c.name;
    for (const char* f : {"parent-signals", "own-signals", "environment", "files"}) {
      std::string seen = ReadFile(run.dir.File(f));
      EXPECT_FALSE(seen.empty()) << c.name << " " << f;
      if (started.count(f)) EXPECT_EQ(seen, started[f]) << c.name << " " << f;
      else started[f] = seen;
    }
  }
  }
  }
}

// As in "tav x.zip -x | head -c 5": the reader goes away while the
// unarchiver writes, and the interpreter's next line finds it gone. The
// interpreter ends by the broken pipe as before, and its block file goes
// with it; tav ends quietly and leaves nothing either.
TEST(BuiltInInterpreter, ReaderThatStopsEarlyLeavesNoBlockFile) {
  for (bool builtIn : {false, true}) {
    ReportRun run("i=0; while [ $i -lt 2000 ]; do echo 'member text of the archive'; i=$((i+1)); done");
    fs::copy_file(BuiltProgram("tav"), run.dir.File("copy/tav"));
    ProgramCall call;
    call.program = "/bin/sh";
    call.arguments = {"-c", "\"$TAV\" a.zip -x -w\"$OUT\" -ureport | head -c 5; echo \" $?\""};
    call.directory = run.work;
    call.environment = run.Environment();
    call.environment["TAV"] = builtIn ? BuiltProgram("tav") : run.dir.File("copy/tav");
    call.environment["OUT"] = run.target;
    call.environment["COMSPEC"] = BuiltProgram("tavcmd");
    call.unset = {"TAVENVBLOCK"};
    RunResult r = RunProgram(call);
    EXPECT_EQ(r.out, "\nTAV  0\n") << builtIn;  // head's five bytes, then its status
    EXPECT_EQ(ListDirectory(run.temp), std::vector<std::string>{}) << builtIn;
  }
}

// tav under a terminal: Ctrl-C while the unarchiver of the first archive
// runs reaches the unarchiver and the interpreter's question; Y ends the
// whole run as the user's break, before the second archive, N lets it go
// on. The built-in copy does as the program started afresh does.
TEST(BuiltInInterpreter, CtrlCAsksAndYEndsTheRun) {
  for (bool builtIn : {false, true}) {
    for (const std::string answer : {"Y", "n"}) {
      std::string shown = (builtIn ? "built in, " : "started afresh, ") + answer;
      ReportRun run("case \"$*\" in *a.zip*) echo ready; exec sleep 30;; esac; echo second");
      WriteFile(run.work + "/b.zip", ReadFile(run.work + "/a.zip"));
      fs::copy_file(BuiltProgram("tav"), run.dir.File("copy/tav"));
      std::map<std::string, std::string> environment = run.Environment();
      std::string program = builtIn ? BuiltProgram("tav") : run.dir.File("copy/tav");
      std::string comspec = BuiltProgram("tavcmd");
      std::vector<std::string> arguments{program, "a.zip", "b.zip", "-x", "-w" + run.target, "-ureport"};
      std::vector<char*> argv;
      for (std::string& a : arguments) argv.push_back(a.data());
      argv.push_back(nullptr);
      int master = -1;
      pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
      if (pid == 0) {
        if (chdir(run.work.c_str()) != 0) _exit(120);
        unsetenv("TAVENVBLOCK");
        setenv("COMSPEC", comspec.c_str(), 1);
        for (auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        execv(program.c_str(), argv.data());
        _exit(121);
      }
      ASSERT_GT(pid, 0);
      std::string seen;
      // Reads until wanted comes, or the terminal ends.
      auto readUntil = [&](const std::string& wanted) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (seen.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
          pollfd p{master, POLLIN, 0};
          if (poll(&p, 1, 200) <= 0) continue;
          char buffer[4096];
          ssize_t n = read(master, buffer, sizeof buffer);
          if (n <= 0) break;
          seen.append(buffer, static_cast<std::size_t>(n));
        }
        return seen.find(wanted) != std::string::npos;
      };
      ASSERT_TRUE(readUntil("ready")) << shown << seen;
      ASSERT_EQ(write(master, "\x03", 1), 1);
      ASSERT_TRUE(readUntil("Terminate batch job (Y/N)? ")) << shown << seen;
      // One key answers, without Enter.
      ASSERT_EQ(write(master, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
      readUntil("(a text that never comes: to the end)");
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      close(master);
      ASSERT_TRUE(WIFEXITED(status)) << shown << " " << status << seen;
      EXPECT_EQ(WEXITSTATUS(status) == 77, answer == "Y") << shown << seen;
      EXPECT_EQ(seen.find(":-( TAV aborted by user.") != std::string::npos, answer == "Y") << shown << seen;
      EXPECT_EQ(seen.find("second") != std::string::npos, answer == "n") << shown << seen;
      EXPECT_TRUE(ListDirectory(run.temp).empty()) << shown;
    }
  }
}

}  // namespace
}  // namespace tavtest
