// Runs of tavcmd as TAV starts it: "/c call SCRIPT.BAT" with host paths,
// exit statuses, the environment block, and Ctrl-C under a terminal.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "testing/program_run.h"

namespace tavtest {
namespace {

std::string ProbeDirectory() { return std::filesystem::weakly_canonical(std::string(TAV_BIN_DIR) + "/../probe"); }
std::string Probe() { return ProbeDirectory() + "/tavcmd_probe"; }

RunResult Tavcmd(std::vector<std::string> arguments, const std::string& directory,
                 std::map<std::string, std::string> environment = {}, const std::string& launcher = "") {
  ProgramCall call;
  call.program = "tavcmd";
  call.arguments = std::move(arguments);
  if (!launcher.empty()) {
    call.arguments.insert(call.arguments.begin(), {"--wait", BuiltProgram("tavcmd")});
    call.program = launcher;
  }
  call.directory = directory;
  call.environment = std::move(environment);
  if (!call.environment.count("PATH")) call.environment["PATH"] = ProbeDirectory() + ":/usr/bin:/bin";
  if (!call.environment.count("TAVENVBLOCK")) call.unset = {"TAVENVBLOCK"};
  return RunProgram(call);
}

std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// The script TAV writes for a type kept in a back-up copy while its
// unarchiver runs, with host paths: the copy, the unarchiver, the jump on
// ERRORLEVEL 1 past the restore lines to the end label.
std::string BackupScript(const ScratchDirectory& dir, const std::string& unarchiverLine) {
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

ExampleRun RunBackupScriptWith(const std::string& unarchiverWords) {
  ScratchDirectory dir;
  std::filesystem::create_directory(dir.File("dl"));
  std::filesystem::create_directory(dir.File("temp"));
  WriteFile(dir.File("dl/FOO.ARJ"), "archive bytes");
  std::string line = Probe() + " " + unarchiverWords;
  for (std::size_t at; (at = line.find("ARCHIVE")) != std::string::npos;) line.replace(at, 7, dir.File("dl/FOO.ARJ"));
  for (std::size_t at; (at = line.find("RECORD")) != std::string::npos;) line.replace(at, 6, dir.File("rec.txt"));
  WriteFile(dir.File("temp/QX$0000B.BAT"), BackupScript(dir, line));
  ExampleRun run;
  run.result = Tavcmd({"/c", "call", dir.File("temp/QX$0000B.BAT")}, dir.path);
  run.archiveThere = FileExists(dir.File("dl/FOO.ARJ"));
  run.backupThere = FileExists(dir.File("temp/QX$0000B.BAK"));
  run.archive = run.archiveThere ? ReadFile(dir.File("dl/FOO.ARJ")) : "";
  run.recorded = ReadFile(dir.File("rec.txt"));
  return run;
}

TEST(TavcmdRun, BackupScriptUnarchiverSucceeds) {
  ExampleRun run = RunBackupScriptWith("unarchive 0 RECORD x ARCHIVE *.*");
  EXPECT_EQ(run.result.out, "\n");
  EXPECT_EQ(run.result.err, "");
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_TRUE(run.archiveThere);
  EXPECT_FALSE(run.backupThere);  // the tail lines ran
  EXPECT_NE(run.recorded.find("3:*.*\n"), std::string::npos) << run.recorded;  // no mask expansion
}

TEST(TavcmdRun, BackupScriptErrorlevelOneSkipsToTheLabel) {
  ExampleRun run = RunBackupScriptWith("unarchive 1 RECORD x ARCHIVE *.*");
  EXPECT_EQ(run.result.out, "\n");  // "ECHO." after the label still runs
  EXPECT_EQ(run.result.exitCode, 1);
  EXPECT_TRUE(run.backupThere);  // the lines between the jump and the label were skipped
}

TEST(TavcmdRun, BackupScriptRestoresALostArchive) {
  ExampleRun run = RunBackupScriptWith("remove ARCHIVE");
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
}

// After PATH, the batch files of the current directory run by name, with or
// without ".BAT" and CALL; its programs never do unless PATH names it.
TEST(TavcmdRun, WhereCommandsAreLookedFor) {
  ScratchDirectory dir;
  WriteFile(dir.File("mainjob.bat"), "@EXIT 9\r\n");
  WriteFile(dir.File("MixedJob.Bat"), "@EXIT 8\r\n");
  WriteFile(dir.File("callee.bat"), "@ECHO callee got %1\r\n");
  WriteFile(dir.File("plantedprog"), "#!/bin/sh\nexit 7\n");
  WriteFile(dir.File("twinjob"), "#!/bin/sh\nexit 7\n");
  WriteFile(dir.File("twinjob.bat"), "@EXIT 6\r\n");
  WriteFile(dir.File("tavcmd_probe.bat"), "@ECHO planted\r\n");  // the probe of PATH wins
  WriteFile(dir.File("tavcmd_probe"), "#!/bin/sh\necho planted\n");
  for (const char* program : {"plantedprog", "twinjob", "tavcmd_probe"}) chmod(dir.File(program).c_str(), 0755);
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string out;
  } cases[] = {
      {{"/c", "mainjob"}, 9, ""},
      {{"/c", "MAINJOB.BAT"}, 9, ""},
      {{"/c", "mixedjob"}, 8, ""},
      {{"/c", "call", "callee.bat", "two"}, 0, "callee got two\n"},
      {{"/c", "CALL CALLEE"}, 0, "callee got \n"},
      {{"/c", "./mainjob"}, 9, ""},
      {{"/c", "twinjob"}, 6, ""},      // the program beside it is not a command
      {{"/c", "./twinjob"}, 7, ""},    // named with its directory it is
      {{"/c", "plantedprog"}, 1, ""},  // Bad command or file name
      {{"/c", "plantedprog.bat"}, 1, ""},
      {{"/c", "tavcmd_probe", "exit", "3"}, 3, ""},
      {{"/c", "tavcmd_probe.bat"}, 0, "planted\n"},  // asked for by its full name
  };
  for (const Case& c : cases) {
    RunResult r = Tavcmd(c.arguments, dir.path);
    std::string line = c.arguments[1] + (c.arguments.size() > 2 ? " " + c.arguments[2] : "");
    EXPECT_EQ(r.exitCode, c.exitCode) << line;
    EXPECT_EQ(r.out, c.out) << line;
    EXPECT_EQ(r.err, c.exitCode == 1 ? "Bad command or file name\n" : "") << line;
  }
  // With PATH naming the current directory, its programs are found first.
  RunResult viaPath = Tavcmd({"/c", "twinjob"}, dir.path, {{"PATH", ".:/usr/bin:/bin"}});
  EXPECT_EQ(viaPath.exitCode, 7);
}

TEST(TavcmdRun, LinesFromStandardInputWithoutTerminal) {
  ScratchDirectory dir;
  ProgramCall call;
  call.program = "tavcmd";
  call.directory = dir.path;
  call.environment["PATH"] = ProbeDirectory() + ":/usr/bin:/bin";
  call.input = "echo one\r\nset X=%PATH%\ntavcmd_probe exit 4\necho %ERRORLEVEL% %X%\nexit\necho never\n";
  RunResult r = RunProgram(call);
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

TEST(TavcmdRun, BlockInARelativeTempFollowsAChangeOfDirectory) {
  ScratchDirectory dir;
  std::filesystem::create_directory(dir.File("temp"));
  std::filesystem::create_directory(dir.File("sub"));
  WriteFile(dir.File("t.bat"), CrLf({"@ECHO OFF", "CD sub", "tavcmd_probe setblock RAVARO ZIP", "ECHO [%RAVARO%]"}));
  RunResult r = Tavcmd({"t.bat"}, dir.path, {{"TEMP", "temp"}});
  EXPECT_EQ(r.out, "[ZIP]\n");
  EXPECT_TRUE(ListDirectory(dir.File("temp")).empty());  // and removed at the end
}

TEST(TavcmdRun, BlockRemovedWhenTerminatedBySignal) {
  ScratchDirectory dir;
  WriteFile(dir.File("t.bat"), CrLf({"@ECHO OFF", "tavcmd_probe env TAVENVBLOCK > block.txt",
                                    // the interpreter is the parent of sh
                                    "sh -c \"kill -TERM $PPID\"",
                                    "ECHO not reached"}));
  RunResult r = Tavcmd({"t.bat"}, dir.path);
  EXPECT_EQ(r.exitCode, 128 + SIGTERM);
  EXPECT_EQ(r.out, "");
  std::string block = Lines(ReadFile(dir.File("block.txt")))[0];
  EXPECT_EQ(block.rfind("/", 0), 0u) << block;
  EXPECT_FALSE(FileExists(block));
}

// The program that runs when the interpreter is ended by SIGTERM or SIGHUP
// gets the signal as well, instead of running on with no one to wait for it.
TEST(TavcmdRun, TerminationSignalGoesOnToTheProgram) {
  for (int signalNumber : {SIGTERM, SIGHUP}) {
    ScratchDirectory dir;
    std::string name = signalNumber == SIGTERM ? "TERM" : "HUP";
    WriteFile(dir.File("t.bat"), CrLf({"@ECHO OFF", "sh -c \"echo $$ > child.pid; kill -" + name +
                                                      " $PPID; exec sleep 60 > /dev/null 2>&1\"",
                                      "ECHO not reached"}));
    RunResult r = Tavcmd({"t.bat"}, dir.path);
    EXPECT_EQ(r.endSignal, signalNumber) << name;
    pid_t child = static_cast<pid_t>(std::stol(Lines(ReadFile(dir.File("child.pid")))[0]));
    // Ended: no such process, or one that only waits to be reaped.
    auto ended = [child]() {
      std::string stat = ReadFile("/proc/" + std::to_string(child) + "/stat");
      std::size_t close = stat.rfind(')');
      return close == std::string::npos || stat.compare(close + 1, 3, " Z ") == 0;
    };
    bool gone = false;
    for (int i = 0; i < 1000 && !gone; ++i) {  // at most some ten seconds
      gone = ended();
      if (!gone) usleep(10000);
    }
    EXPECT_TRUE(gone) << name << " " << ReadFile("/proc/" + std::to_string(child) + "/stat");
    if (!gone) kill(child, SIGKILL);
  }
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

TEST(TavcmdRun, ProgramsGetTheirOwnCommandLineOnly) {
  ScratchDirectory dir;
  // The inner interpreter got a CMDLINE of its own from the outer one.
  WriteFile(dir.File("t.bat"), CrLf({"@ECHO OFF", BuiltProgram("tavcmd") + " /c tavcmd_probe env CMDLINE"}));
  RunResult r = Tavcmd({"t.bat"}, dir.path);
  EXPECT_EQ(r.out, Probe() + " env CMDLINE\n");
}

TEST(TavcmdRun, CopyKeepsTheModificationTime) {
  ScratchDirectory dir;
  WriteFile(dir.File("old.txt"), "old bytes");
  struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};  // 2001-09-09
  ASSERT_EQ(utimensat(AT_FDCWD, dir.File("old.txt").c_str(), times, 0), 0);
  RunResult r = Tavcmd({"/c", "COPY", "old.txt", "new.txt"}, dir.path);
  EXPECT_EQ(r.out, "        1 file(s) copied\n");
  struct stat st;
  ASSERT_EQ(stat(dir.File("new.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1000000000);
  EXPECT_EQ(ReadFile(dir.File("new.txt")), "old bytes");
}

TEST(TavcmdRun, CopyOntoADeviceNeitherStampsNorRemovesIt) {
  ScratchDirectory dir;
  WriteFile(dir.File("old.txt"), "old bytes");
  struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, dir.File("old.txt").c_str(), old, 0), 0);
  // Device nodes of our own, so that a fault cannot touch the system's
  // (the tests run as root). Only root can make them; any other user cannot
  // change or remove the system's, so those serve there.
  std::string null = dir.File("null"), full = dir.File("full");
  if (mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0 ||
      mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    ASSERT_NE(geteuid(), 0u) << "root could not make device nodes";
    null = "/dev/null";
    full = "/dev/full";
  }
  struct stat before;
  ASSERT_EQ(stat(null.c_str(), &before), 0);
  RunResult toNull = Tavcmd({"/c", "COPY", "old.txt", null}, dir.path);
  EXPECT_EQ(toNull.out, "        1 file(s) copied\n");
  struct stat after;
  ASSERT_EQ(stat(null.c_str(), &after), 0);
  EXPECT_EQ(after.st_mtime, before.st_mtime);
  RunResult toFull = Tavcmd({"/c", "COPY", "old.txt", full}, dir.path);  // every write fails
  EXPECT_EQ(toFull.exitCode, 1);
  EXPECT_EQ(toFull.out, "        0 file(s) copied\n");
  EXPECT_TRUE(std::filesystem::is_character_file(full));
}

TEST(TavcmdRun, ConWithoutTerminalIsStandardOutput) {
  ScratchDirectory dir;
  RunResult r = Tavcmd({"/c", "ECHO to the console > CON"}, dir.path, {}, "/usr/bin/setsid");
  EXPECT_EQ(r.out, "to the console \n");
  EXPECT_EQ(r.err, "");
}

// tavcmd under a pseudo-terminal: what it writes, and keys typed to it.
struct TerminalSession {
  pid_t pid = -1;
  int master = -1;
  std::string seen;
  int exitCode = -1;
  int endSignal = 0;  // the signal that ended it

  TerminalSession(const std::string& directory, std::vector<std::string> arguments) {
    std::string program = BuiltProgram("tavcmd");
    std::string path = "PATH=" + ProbeDirectory() + ":/usr/bin:/bin";
    std::vector<char*> argv{program.data()};
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
      if (chdir(directory.c_str()) != 0) _exit(120);
      putenv(path.data());
      unsetenv("TAVENVBLOCK");
      execv(program.c_str(), argv.data());
      _exit(121);
    }
  }
  ~TerminalSession() {
    if (master >= 0) close(master);
  }
  // Reads what comes within the time; false when nothing came.
  bool ReadSome(int milliseconds) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, milliseconds) <= 0) return false;
    char buffer[4096];
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  void ReadUntil(const std::string& wanted) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (seen.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < deadline) ReadSome(200);
  }
  void Type(const std::string& keys) { ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }
  // Reads to the end of the session's output (the terminal reads as ended
  // once the last program on it has gone), then takes the exit status. A
  // program still there after 20 s without output is ended: exit code -1.
  void Finish() {
    bool ended = false;
    for (;;) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 20000) <= 0) break;  // 20 s without a sign of life
      char buffer[4096];
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) {
        ended = true;
        break;
      }
      seen.append(buffer, static_cast<std::size_t>(n));
    }
    if (!ended) kill(pid, SIGKILL);
    int status = 0;
    bool waited = waitpid(pid, &status, 0) == pid;
    exitCode = ended && waited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    endSignal = ended && waited && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
};

TerminalSession RunWithCtrlC(const ScratchDirectory& dir, const std::string& answer,
                             const std::string& program = "tavcmd_probe ready") {
  WriteFile(dir.File("t.bat"), CrLf({"@ECHO OFF", "tavcmd_probe env TAVENVBLOCK > block.txt", program, "ECHO after"}));
  TerminalSession session(dir.path, {"t.bat"});
  session.ReadUntil("ready");
  session.Type("\x03");
  session.ReadUntil("Terminate batch job (Y/N)? ");
  session.Type(answer);  // one key, no Enter, as in DOS
  session.Finish();
  return session;
}

TEST(TavcmdRun, CtrlCAnsweredNGoesOn) {
  ScratchDirectory dir;
  TerminalSession run = RunWithCtrlC(dir, "n");
  EXPECT_NE(run.seen.find("Terminate batch job (Y/N)? "), std::string::npos) << run.seen;
  EXPECT_NE(run.seen.find("after"), std::string::npos) << run.seen;
}

TEST(TavcmdRun, CtrlCAnsweredYEndsTheBatch) {
  ScratchDirectory dir;
  TerminalSession run = RunWithCtrlC(dir, "Y");
  EXPECT_NE(run.seen.find("Terminate batch job (Y/N)? "), std::string::npos) << run.seen;
  EXPECT_EQ(run.seen.find("after"), std::string::npos) << run.seen;
  // It ends itself by the key's signal, so that its caller knows, and
  // leaves no block file behind.
  EXPECT_EQ(run.endSignal, SIGINT);
  std::string block = Lines(ReadFile(dir.File("block.txt")))[0];
  EXPECT_EQ(block.rfind("/", 0), 0u) << block;
  EXPECT_FALSE(FileExists(block));
}

TEST(TavcmdRun, CtrlCCaughtByTheProgramStillAsks) {
  ScratchDirectory dir;
  TerminalSession run = RunWithCtrlC(dir, "y", "tavcmd_probe ready-catch");
  EXPECT_NE(run.seen.find("Terminate batch job (Y/N)? "), std::string::npos) << run.seen;
  EXPECT_EQ(run.seen.find("after"), std::string::npos) << run.seen;
  EXPECT_EQ(run.endSignal, SIGINT);
}

// Ctrl-C while the unarchiver of the tavplace beside tavcmd runs, which
// tavcmd does in its own process: the unarchiver dies of the key, so its
// file goes in only under a name that is free and the one in the target is
// kept; tavcmd asks about the batch job as after any program.
TEST(TavcmdRun, CtrlCDuringThePlacementKeepsTheTargetsFileAndAsks) {
  for (const std::string answer : {"n", "y"}) {
    ScratchDirectory dir;
    std::string target = dir.File("out");
    std::filesystem::create_directory(target);
    WriteFile(target + "/a", "old\n");
    TerminalSession run = RunWithCtrlC(
        dir, answer, BuiltProgram("tavplace") + " " + target + " /bin/sh -c \"echo new > a; echo ready; exec sleep 30\"");
    EXPECT_NE(run.seen.find("Terminate batch job (Y/N)? "), std::string::npos) << run.seen;
    EXPECT_EQ(run.seen.find("after") != std::string::npos, answer == "n") << run.seen;
    EXPECT_EQ(run.endSignal, answer == "y" ? SIGINT : 0) << answer;
    EXPECT_EQ(ReadFile(target + "/a"), "old\n") << answer;
    std::vector<std::string> names = ListDirectory(target);
    ASSERT_EQ(names.size(), 2u) << answer;  // a, and the fresh directory with the new a
    EXPECT_EQ(ReadFile(target + "/" + names[0] + "/a"), "new\n") << answer;
  }
}

TEST(TavcmdRun, CtrlCInAForAsksBeforeTheNextItem) {
  ScratchDirectory dir;
  TerminalSession run = RunWithCtrlC(dir, "y", "FOR %%I IN (1 2) DO tavcmd_probe ready");
  EXPECT_NE(run.seen.find("Terminate batch job (Y/N)? "), std::string::npos) << run.seen;
  EXPECT_EQ(run.seen.find("ready"), run.seen.rfind("ready")) << run.seen;  // the second item never ran
  EXPECT_EQ(run.seen.find("after"), std::string::npos) << run.seen;
}

TEST(TavcmdRun, CtrlCAtPauseAsksAtOnce) {
  ScratchDirectory dir;
  WriteFile(dir.File("t.bat"), CrLf({"@ECHO OFF", "PAUSE", "ECHO after"}));
  TerminalSession session(dir.path, {"t.bat"});
  session.ReadUntil("Press any key to continue . . .");
  session.Type("\x03");
  session.ReadUntil("Terminate batch job (Y/N)? ");  // without another key
  bool asked = session.seen.find("Terminate batch job (Y/N)? ") != std::string::npos;
  session.Type("y\r");
  session.Finish();
  EXPECT_TRUE(asked) << session.seen;
  EXPECT_EQ(session.seen.find("after"), std::string::npos) << session.seen;
}

TEST(TavcmdRun, PromptOnATerminal) {
  ScratchDirectory dir;
  std::string prompt = std::filesystem::canonical(dir.path).string() + ">";
  TerminalSession session(dir.path, {});
  session.ReadUntil(prompt);
  session.Type("echo typed\r");
  session.ReadUntil("typed\r\n" + prompt);
  session.Type("ec\x03");  // Ctrl-C while typing gives the line up
  session.ReadUntil("^C\r\n" + prompt);
  session.Type("exit\r");
  session.Finish();
  EXPECT_NE(session.seen.find("^C\r\n" + prompt), std::string::npos) << session.seen;
  EXPECT_EQ(session.seen.find("Bad command"), std::string::npos) << session.seen;
  EXPECT_NE(session.seen.find("typed\r\n" + prompt), std::string::npos) << session.seen;
  EXPECT_EQ(session.exitCode, 0);
}

TEST(TavcmdRun, CtrlCWithoutTerminalEndsTheBatch) {
  ScratchDirectory dir;
  WriteFile(dir.File("t.bat"), CrLf({"@ECHO OFF", "sh -c \"kill -INT $$\"", "ECHO after"}));
  // In a session of its own, the run has no controlling terminal to ask on.
  RunResult r = Tavcmd({"t.bat"}, dir.path, {}, "/usr/bin/setsid");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.endSignal, SIGINT);
}

// A SIGINT for the interpreter itself, while a program that does not die of
// it runs, ends the batch job the same way, the block file removed.
TEST(TavcmdRun, SigintWithoutTerminalEndsTheInterpreterBySigint) {
  ScratchDirectory dir;
  WriteFile(dir.File("t.bat"), CrLf({"@ECHO OFF", "tavcmd_probe env TAVENVBLOCK > block.txt", "ECHO run>> runs.txt",
                                    "sh -c \"kill -INT $PPID; exit 0\"", "ECHO after"}));
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"t.bat"}, std::vector<std::string>{"/c", "call", "t.bat"},
        std::vector<std::string>{"/c", "FOR %V IN (1 2) DO CALL t.bat"}}) {
    RunResult r = Tavcmd(arguments, dir.path, {}, "/usr/bin/setsid");
    EXPECT_EQ(r.out, "") << arguments.back();
    EXPECT_EQ(r.endSignal, SIGINT) << arguments.back();
    EXPECT_EQ(Lines(ReadFile(dir.File("runs.txt"))).size(), 1u) << arguments.back();  // nothing ran on
    std::filesystem::remove(dir.File("runs.txt"));
    std::string block = Lines(ReadFile(dir.File("block.txt")))[0];
    EXPECT_EQ(block.rfind("/", 0), 0u) << block;
    EXPECT_FALSE(FileExists(block));
  }
  // A command line without a batch file, broken the same way.
  RunResult line = Tavcmd({"/c", "sh -c \"kill -INT $PPID; exit 0\""}, dir.path, {}, "/usr/bin/setsid");
  EXPECT_EQ(line.endSignal, SIGINT);
}

}  // namespace
}  // namespace tavtest
