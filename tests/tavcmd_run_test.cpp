// Runs of tavcmd as TAV starts it: "/c call SCRIPT.BAT" with host paths,
// exit statuses, the environment block, and Ctrl-C under a terminal.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/program_run.h"

namespace tavtest {
namespace {

std::string ProbeDirectory() { return std::filesystem::weakly_canonical(std::string(TAV_BIN_DIR) + "/../probe"); }
std::string Probe() { return ProbeDirectory() + "/tavcmd_probe"; }

RunResult Tavcmd(std::vector<std::string> arguments, const std::string& directory,
                 std::map<std::string, std::string> environment = {}, const std::string& launcher = "") {
  RunSpec spec;
  spec.program = "tavcmd";
  spec.arguments = std::move(arguments);
  if (!launcher.empty()) {
    spec.arguments.insert(spec.arguments.begin(), {"--wait", BuiltProgram("tavcmd")});
    spec.program = launcher;
  }
  spec.directory = directory;
  spec.environment = std::move(environment);
  if (!spec.environment.count("PATH")) spec.environment["PATH"] = ProbeDirectory() + ":/usr/bin:/bin";
  if (!spec.environment.count("TAVENVBLOCK")) spec.unset = {"TAVENVBLOCK"};
  return RunProgram(spec);
}

std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// The script of the batch writer's worked example, with host paths: back-up
// copy, the unarchiver, the jump on ERRORLEVEL 1 past the restore lines.
std::string WorkedExampleScript(const ScratchDirectory& dir, const std::string& unarchiverLine) {
  std::string archive = dir.File("dl/FOO.ARJ");
  std::string bak = dir.File("temp/QX$0000B.BAK");
  return CrLf({"@ECHO OFF", "BREAK OFF", "COPY " + archive + " " + bak + " > NUL", unarchiverLine,
               "IF ERRORLEVEL 1 goto @1", "IF NOT EXIST " + archive + " COPY " + bak + " " + archive + " > NUL",
               "IF EXIST " + bak + " DEL " + bak + " > NUL", ":@1", "ECHO."});
}

struct ExampleRun {
  RunResult result;
  bool archiveThere;
  bool backupThere;
  std::string archive;
  std::string recorded;
};

ExampleRun RunWorkedExample(const std::string& unarchiverWords) {
  ScratchDirectory dir;
  std::filesystem::create_directory(dir.File("dl"));
  std::filesystem::create_directory(dir.File("temp"));
  WriteFile(dir.File("dl/FOO.ARJ"), "archive bytes");
  std::string line = Probe() + " " + unarchiverWords;
  for (std::size_t at; (at = line.find("ARCHIVE")) != std::string::npos;) line.replace(at, 7, dir.File("dl/FOO.ARJ"));
  for (std::size_t at; (at = line.find("RECORD")) != std::string::npos;) line.replace(at, 6, dir.File("rec.txt"));
  WriteFile(dir.File("temp/QX$0000B.BAT"), WorkedExampleScript(dir, line));
  ExampleRun run;
  run.result = Tavcmd({"/c", "call", dir.File("temp/QX$0000B.BAT")}, dir.path);
  run.archiveThere = FileExists(dir.File("dl/FOO.ARJ"));
  run.backupThere = FileExists(dir.File("temp/QX$0000B.BAK"));
  run.archive = run.archiveThere ? ReadFile(dir.File("dl/FOO.ARJ")) : "";
  run.recorded = ReadFile(dir.File("rec.txt"));
  return run;
}

TEST(TavcmdRun, WorkedExampleUnarchiverSucceeds) {
  ExampleRun run = RunWorkedExample("unarchive 0 RECORD x ARCHIVE *.*");
  EXPECT_EQ(run.result.out, "\n");
  EXPECT_EQ(run.result.err, "");
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_TRUE(run.archiveThere);
  EXPECT_FALSE(run.backupThere);  // the tail lines ran
  EXPECT_NE(run.recorded.find("3:*.*\n"), std::string::npos) << run.recorded;  // no mask expansion
}

TEST(TavcmdRun, WorkedExampleErrorlevelOneSkipsToTheLabel) {
  ExampleRun run = RunWorkedExample("unarchive 1 RECORD x ARCHIVE *.*");
  EXPECT_EQ(run.result.out, "\n");  // "ECHO." after the label still runs
  EXPECT_EQ(run.result.exitCode, 1);
  EXPECT_TRUE(run.backupThere);  // the lines between the jump and the label were skipped
}

TEST(TavcmdRun, WorkedExampleRestoresALostArchive) {
  ExampleRun run = RunWorkedExample("remove ARCHIVE");
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_TRUE(run.archiveThere);
  EXPECT_EQ(run.archive, "archive bytes");
  EXPECT_FALSE(run.backupThere);
}

TEST(TavcmdRun, ScriptNameQuotedAsTavWritesIt) {
  ScratchDirectory dir;
  std::filesystem::create_directory(dir.File("my 100% dir"));
  WriteFile(dir.File("my 100% dir/QX.BAT"), CrLf({"@ECHO OFF", "ECHO ran"}));
  RunResult r = Tavcmd({"/c", "call", "\"" + dir.File("my 100%% dir/QX.BAT") + "\""}, dir.path);
  EXPECT_EQ(r.out, "ran\n");
  EXPECT_EQ(r.err, "");
}

TEST(TavcmdRun, ExitStatusIsTheFinalErrorlevel) {
  ScratchDirectory dir;
  EXPECT_EQ(Tavcmd({"/c", "tavcmd_probe", "exit", "42"}, dir.path).exitCode, 42);
  EXPECT_EQ(Tavcmd({"/C", "tavcmd_probe exit 3"}, dir.path).exitCode, 3);
  RunResult missing = Tavcmd({"/c", "no_such_program_here"}, dir.path);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "Bad command or file name\n");
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(Tavcmd({"/c", "sh", "-c", "\"kill -TERM $$\""}, dir.path).exitCode, 128 + SIGTERM);
  // A program in the current directory is not found unless named with it.
  WriteFile(dir.File("here.bat"), "@EXIT 9\r\n");
  EXPECT_EQ(Tavcmd({"/c", "here"}, dir.path).exitCode, 1);
  EXPECT_EQ(Tavcmd({"/c", "./here"}, dir.path).exitCode, 9);
}

TEST(TavcmdRun, LinesFromStandardInputWithoutTerminal) {
  ScratchDirectory dir;
  RunSpec spec;
  spec.program = "tavcmd";
  spec.directory = dir.path;
  spec.environment["PATH"] = ProbeDirectory() + ":/usr/bin:/bin";
  spec.input = "echo one\r\nset X=%PATH%\ntavcmd_probe exit 4\necho %ERRORLEVEL% %X%\nexit\necho never\n";
  RunResult r = RunProgram(spec);
  EXPECT_EQ(r.out, "one\n4 " + ProbeDirectory() + ":/usr/bin:/bin\n");  // no prompt without a terminal
  EXPECT_EQ(r.exitCode, 4);
}

TEST(TavcmdRun, PrimaryKeepsItsEnvironmentInABlockForPrograms) {
  ScratchDirectory dir;
  WriteFile(dir.File("t.bat"), CrLf({"@ECHO OFF", "SET BEFORE=1", "tavcmd_probe setblock RAVARO ZIP",
                                    "IF \"%RAVARO%\"==\"ZIP\" ECHO zip", "tavcmd_probe env BEFORE",
                                    "tavcmd_probe env TAVENVBLOCK > block.txt"}));
  RunResult r = Tavcmd({"t.bat"}, dir.path);
  EXPECT_EQ(r.out, "zip\n1\n");
  EXPECT_EQ(r.err, "");
  std::string block = Lines(ReadFile(dir.File("block.txt")))[0];
  EXPECT_NE(block, "(unset)");
  EXPECT_FALSE(FileExists(block));  // removed when the interpreter ends
}

TEST(TavcmdRun, SecondaryLeavesTheBlockAlone) {
  ScratchDirectory dir;
  std::string block(64, '\0');
  block.replace(0, 4, "A=1");
  WriteFile(dir.File("env.blk"), block);
  chmod(dir.File("env.blk").c_str(), 0600);
  RunResult r = Tavcmd({"/c", "SET", "B=2"}, dir.path, {{"TAVENVBLOCK", dir.File("env.blk")}});
  EXPECT_EQ(r.exitCode, 0);
  RunResult env = Tavcmd({"/c", "tavcmd_probe", "env", "TAVENVBLOCK"}, dir.path, {{"TAVENVBLOCK", dir.File("env.blk")}});
  EXPECT_EQ(env.out, dir.File("env.blk") + "\n");
  EXPECT_EQ(ReadFile(dir.File("env.blk")), block);
}

TEST(TavcmdRun, VariableSetBySecondaryChildReachesThePrimary) {
  // The chain TAV makes: a batch file runs a program, which runs
  // "tavcmd /c call SCRIPT.BAT" as a secondary interpreter, and the program
  // sets a variable in the primary's block.
  ScratchDirectory dir;
  WriteFile(dir.File("inner.bat"), CrLf({"@tavcmd_probe setblock RAVARO ARJ"}));
  WriteFile(dir.File("outer.bat"), CrLf({"@ECHO OFF", BuiltProgram("tavcmd") + " /c call ./inner.bat",
                                        "ECHO [%RAVARO%]"}));
  RunResult r = Tavcmd({"outer.bat"}, dir.path);
  EXPECT_EQ(r.out, "[ARJ]\n");
}

// Ctrl-C under a pseudo-terminal while a program runs.
struct TerminalRun {
  std::string output;
  int exitCode = -1;
};

std::string ReadUntil(int master, const std::string& wanted, std::string& seen) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (seen.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    char buffer[4096];
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  return seen;
}

TerminalRun RunWithCtrlC(const std::string& answer) {
  ScratchDirectory dir;
  WriteFile(dir.File("t.bat"), CrLf({"@ECHO OFF", "tavcmd_probe ready", "ECHO after"}));
  std::string program = BuiltProgram("tavcmd");
  std::string path = "PATH=" + ProbeDirectory() + ":/usr/bin:/bin";
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    if (chdir(dir.path.c_str()) != 0) _exit(120);
    putenv(path.data());
    unsetenv("TAVENVBLOCK");
    execl(program.c_str(), program.c_str(), "t.bat", static_cast<char*>(nullptr));
    _exit(121);
  }
  TerminalRun run;
  std::string seen;
  ReadUntil(master, "ready", seen);
  char ctrlC = 3;
  if (write(master, &ctrlC, 1) != 1) return run;
  ReadUntil(master, "Terminate batch job (Y/N)? ", seen);
  std::string typed = answer + "\r";
  if (write(master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) return run;
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      char buffer[4096];
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0) seen.append(buffer, static_cast<std::size_t>(n));
    }
  }
  for (char buffer[4096]; true;) {  // what is left after the end
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) break;
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  close(master);
  run.output = seen;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(TavcmdRun, CtrlCAnsweredNGoesOn) {
  TerminalRun run = RunWithCtrlC("n");
  EXPECT_NE(run.output.find("Terminate batch job (Y/N)? "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("after"), std::string::npos) << run.output;
}

TEST(TavcmdRun, CtrlCAnsweredYEndsTheBatch) {
  TerminalRun run = RunWithCtrlC("Y");
  EXPECT_NE(run.output.find("Terminate batch job (Y/N)? "), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("after"), std::string::npos) << run.output;
  EXPECT_EQ(run.exitCode, 128 + SIGINT);
}

TEST(TavcmdRun, CtrlCWithoutTerminalEndsTheBatch) {
  ScratchDirectory dir;
  WriteFile(dir.File("t.bat"), CrLf({"@ECHO OFF", "sh -c \"kill -INT $$\"", "ECHO after"}));
  // In a session of its own, the run has no controlling terminal to ask on.
  RunResult r = Tavcmd({"t.bat"}, dir.path, {}, "/usr/bin/setsid");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.exitCode, 128 + SIGINT);
}

}  // namespace
}  // namespace tavtest
