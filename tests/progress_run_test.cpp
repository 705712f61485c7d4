// Runs of the progress line, in a session whose terminal is a
// pseudo-terminal of the test: a stand-in unarchiver that reads its archive
// in steps and waits on a FIFO between them, and the real unzip, started by
// the interpreter copy and held and let go by SIGSTOP and SIGCONT.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "testing/program_run.h"
#include "testing/terminal_session.h"

namespace tavtest {
namespace {

bool Contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// tav in a session of its own on a pseudo-terminal; what it writes there is
// read as it comes.
struct Session {
  Terminal terminal;
  pid_t pid = -1;
  std::string out;
  int status = -1;

  void Start(const ProgramCall& call) {
    OpenTerminal(terminal);
    std::string program = call.program.find('/') != std::string::npos ? call.program : BuiltProgram(call.program);
    std::vector<std::string> args{program};
    args.insert(args.end(), call.arguments.begin(), call.arguments.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid = fork();
    if (pid == 0) {
      setsid();
      int fd = open(terminal.slaveName.c_str(), O_RDWR);
      if (fd < 0) _exit(120);
      dup2(fd, 0);
      dup2(fd, 1);
      dup2(fd, 2);
      if (fd > 2) close(fd);
      if (chdir(call.directory.c_str()) != 0) _exit(121);
      for (auto& v : call.unset) unsetenv(v.c_str());
      for (auto& [name, value] : call.environment) setenv(name.c_str(), value.c_str(), 1);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  // Reads until done holds for the output, or the program has ended (a
  // minute at most, against a run that hangs). True when done holds.
  bool ReadUntil(const std::function<bool(const std::string&)>& done) {
    for (int i = 0; i < 6000; ++i) {
      out += PendingInput(terminal.master);
      if (done(out)) return true;
      if (status < 0) {
        int s = 0;
        if (waitpid(pid, &s, WNOHANG) == pid) status = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
      } else {
        return done(out += PendingInput(terminal.master));
      }
      pollfd p{terminal.master, POLLIN, 0};
      poll(&p, 1, 10);
    }
    return false;
  }
  int Wait() {
    ReadUntil([](const std::string&) { return false; });
    if (status < 0) {
      kill(pid, SIGKILL);
      int s = 0;
      waitpid(pid, &s, 0);
    }
    return status;
  }
  ~Session() {
    if (pid > 0 && status < 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

// The progress lines drawn for archive, in order: the text after each
// erase of a line that begins with its name.
std::vector<std::string> DrawnLines(const std::string& out, const std::string& archive) {
  std::vector<std::string> lines;
  const std::string start = "\x1b[K" + archive + "  ";
  for (std::size_t at = out.find(start); at != std::string::npos; at = out.find(start, at + 1)) {
    std::size_t from = at + 3;
    std::size_t end = out.find_first_of("\r\n\x1b", from);
    lines.push_back(out.substr(from, end == std::string::npos ? std::string::npos : end - from));
  }
  return lines;
}

int ShareOf(const std::string& line, const std::string& archive) {
  return std::atoi(line.c_str() + archive.size() + 2);
}

// The screen that out leaves on a terminal that ends each line end with a
// carriage return too, as a user's terminal does: the rows, without their
// trailing blanks. It knows what tav and the unarchivers here write: line
// ends, carriage returns, erasing to the end of the row, one row up and
// moving right.
std::vector<std::string> Screen(const std::string& out) {
  std::vector<std::string> rows(1);
  std::size_t row = 0, column = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    char c = out[i];
    if (c == '\n') {
      if (++row == rows.size()) rows.emplace_back();
      column = 0;
    } else if (c == '\r') {
      column = 0;
    } else if (c == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
      std::size_t end = out.find_first_of("ABCDKGHJm", i + 2);
      int n = std::max(1, std::atoi(out.c_str() + i + 2));
      char command = out[end];
      if (command == 'K') rows[row].erase(std::min(column, rows[row].size()));
      if (command == 'A') row = row >= static_cast<std::size_t>(n) ? row - n : 0;
      if (command == 'C') column += n;
      i = end;
    } else {
      if (rows[row].size() <= column) rows[row].resize(column + 1, ' ');
      rows[row][column++] = c;
    }
  }
  for (std::string& r : rows) r.erase(r.find_last_not_of(' ') + 1);
  return rows;
}

// The unarchiver's lines stand whole on the screen at the end, and no
// progress line is left there.
void ExpectScreen(const std::string& out, const std::string& archive, const std::vector<std::string>& lines) {
  std::vector<std::string> screen = Screen(out);
  std::string shown;
  for (const std::string& row : screen) shown += row + "\n";
  for (const std::string& line : lines)
    EXPECT_NE(std::find(screen.begin(), screen.end(), line), screen.end()) << "not whole: " << line << "\n" << shown;
  for (const std::string& row : screen) EXPECT_FALSE(Contains(row, archive + "  ")) << "left: " << row << "\n" << shown;
}

struct ProgressRuns : ::testing::Test {
  ScratchDirectory dir;
  std::string work;

  void SetUp() override {
    work = dir.File("work");
    MakeDirectories(work);
    MakeDirectories(dir.File("bin"));
  }
  ProgramCall Call(std::vector<std::string> arguments, const std::string& program = "tav") {
    ProgramCall call;
    call.program = program;
    call.arguments = std::move(arguments);
    call.directory = work;
    call.environment = {{"HOME", dir.path}, {"XDG_CONFIG_HOME", dir.File("config")},
                        {"PATH", dir.File("bin") + ":" + PathWithBuiltPrograms()}, {"TERM", "xterm"}};
    call.unset = {"COMSPEC", "TAVENVBLOCK"};
    return call;
  }
  void WriteProgram(const std::string& name, const std::string& text) {
    WriteFile(dir.File("bin/" + name), text);
    chmod(dir.File("bin/" + name).c_str(), 0755);
  }
  // The stand-in: its archive's end first, then four quarters from the
  // start, each step said and then a line waited for from a FIFO of its
  // own beside the archive (a.stp.0 to a.stp.4), so that no release is
  // taken for another.
  void MakeStepsArchive() {
    WriteFile(work + "/STEPS.DAT", ReadFile(std::string(TAV_SOURCE_DIR) + "/tests/configs/STEPS.DAT"));
    ASSERT_EQ(RunProgram(Call({"-c./steps"}, BuiltProgram("tav"))).exitCode, 7);
    WriteProgram("tavsteps",
                 "#!/bin/sh\n"
                 "q=$(($(stat -c %s \"$1\") / 4))\n"
                 "exec 3< \"$1\"\n"
                 "dd bs=$q skip=3 count=1 <&3 >/dev/null 2>&1\n"
                 "echo 'read the end'\n"
                 "read x < \"$1.0\"\n"
                 "exec 3< \"$1\"\n"
                 "for i in 1 2 3 4; do\n"
                 "  dd bs=$q count=1 <&3 >/dev/null 2>&1\n"
                 "  echo \"step $i\"\n"
                 "  read x < \"$1.$i\"\n"
                 "done\n");
    WriteFile(work + "/a.stp", "STEPS" + std::string(3995, 'x'));
    for (int step = 0; step <= 4; ++step)
      ASSERT_EQ(mkfifo((work + "/a.stp." + std::to_string(step)).c_str(), 0600), 0);
  }
  // Lets the stand-in go on after step.
  void Release(int step) {
    int fifo = open((work + "/a.stp." + std::to_string(step)).c_str(), O_WRONLY);
    ASSERT_GE(fifo, 0);
    ASSERT_EQ(write(fifo, "\n", 1), 1);
    close(fifo);
  }
};

// The share moves forward with the stand-in's steps (its end read first
// does not count), its lines come above the progress line, and the line is
// erased at the end.
TEST_F(ProgressRuns, ShareFollowsTheUnarchiversSteps) {
  MakeStepsArchive();
  Session s;
  s.Start(Call({"a.stp", "-u./steps", "-x", "-Wout"}));
  const std::string name = "a.stp";
  auto drawnAfter = [&](const std::string& said, int share) {
    return [&, said, share](const std::string& out) {
      std::size_t at = out.find(said);
      if (at == std::string::npos) return false;
      for (const std::string& line : DrawnLines(out.substr(at), name))
        if (ShareOf(line, name) == share) return true;
      return false;
    };
  };
  ASSERT_TRUE(s.ReadUntil([&](const std::string& out) {
    return Contains(out, "read the end") && !DrawnLines(out.substr(out.find("read the end")), name).empty();
  })) << s.out;
  for (int step = 1; step <= 4; ++step) {
    Release(step - 1);
    ASSERT_TRUE(s.ReadUntil(drawnAfter("step " + std::to_string(step), 25 * step))) << step << "\n" << s.out;
  }
  Release(4);
  EXPECT_EQ(s.Wait(), 1) << s.out;
  // From the first line of the reading from the start on, the share only
  // moves forward.
  std::vector<int> shares;
  for (const std::string& line : DrawnLines(s.out.substr(s.out.find("step 1")), name))
    if (!shares.empty() || ShareOf(line, name) == 25) shares.push_back(ShareOf(line, name));
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end())) << s.out;
  EXPECT_TRUE(Contains(DrawnLines(s.out, name).back(), "a.stp  100%  3.9 KiB of 3.9 KiB")) << s.out;
  ExpectScreen(s.out, name,
               {"read the end", "step 1", "step 2", "step 3", "step 4", ":-) matched 1 files, prepared 1 file extractions"});
}

// Where no line is drawn: --no-progress, --json, and a standard error that
// is no terminal; with -q+ it is drawn all the same, the only sign of life.
TEST_F(ProgressRuns, WhenTheLineIsShown) {
  MakeStepsArchive();
  struct Case {
    std::vector<std::string> words;
    bool drawn;
  } cases[] = {
      {{"-c", "exec tav a.stp -u./steps -x -Wout --no-progress"}, false},
      {{"-c", "exec tav a.stp -u./steps -t --json"}, false},
      {{"-c", "exec tav a.stp -u./steps -x -Wout 2>err.txt"}, false},
      {{"-c", "exec tav a.stp -u./steps -x -Wout -q+"}, true},
  };
  for (const Case& c : cases) {
    Session s;
    s.Start(Call(c.words, "/bin/sh"));
    // Long enough for a line to have been drawn, had it been wanted.
    timespec pause{1, 400000000};
    nanosleep(&pause, nullptr);
    for (int step = 0; step <= 4; ++step) Release(step);
    EXPECT_NE(s.Wait(), -1) << c.words[1];
    EXPECT_EQ(!DrawnLines(s.out, "a.stp").empty(), c.drawn) << c.words[1] << "\n" << s.out;
    if (!c.drawn) {
      EXPECT_FALSE(Contains(s.out, "\x1b[K")) << c.words[1];
    }
  }
  EXPECT_FALSE(Contains(ReadFile(work + "/err.txt"), "\x1b[K"));
}

// The process state and parent of pid, from /proc; false when it has gone
// (a process that ends while its file is read makes the read fail, which a
// stream would throw for).
bool ProcessStat(pid_t pid, char& state, pid_t& parent) {
  int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[1024];
  ssize_t n = read(fd, buffer, sizeof buffer);
  close(fd);
  if (n <= 0) return false;
  std::string text(buffer, static_cast<std::size_t>(n));
  std::size_t close = text.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream rest(text.substr(close + 1));
  return static_cast<bool>(rest >> state >> parent);
}

// Whether pid has path open.
bool HoldsFile(pid_t pid, const std::string& path) {
  std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  for (const std::string& fd : ListDirectory(fds)) {
    char target[4096];
    ssize_t n = readlink((fds + "/" + fd).c_str(), target, sizeof target);
    if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == path) return true;
  }
  return false;
}

// A stopped process below tav: the unzip that stopped itself at its start.
pid_t StoppedBelow(pid_t tav) {
  for (int i = 0; i < 6000; ++i) {
    for (const std::string& entry : ListDirectory("/proc")) {
      pid_t pid = std::atoi(entry.c_str());
      char state = 0;
      pid_t parent = 0;
      if (pid <= 0 || !ProcessStat(pid, state, parent) || state != 'T') continue;
      for (pid_t up = parent; up > 1;) {
        if (up == tav) return pid;
        char s = 0;
        if (!ProcessStat(up, s, up)) break;
      }
    }
    timespec pause{0, 10000000};
    nanosleep(&pause, nullptr);
  }
  return -1;
}

// The real unzip, started by the interpreter copy, held by SIGSTOP and let
// go by SIGCONT a moment at a time: each line drawn while it is held shows
// where it stopped, and the share only moves forward.
TEST_F(ProgressRuns, RealUnzipPacedBySignals) {
  ASSERT_TRUE(OnPath("unzip") && OnPath("zip")) << "zip and unzip (packages/debian.txt installs them)";
  ASSERT_EQ(RunProgram(Call({"-c", "head -c 33554432 /dev/urandom > big.bin && zip -q -0 big.zip big.bin && rm big.bin"},
                            "/bin/sh"))
                .exitCode,
            0);
  // It stops itself before it becomes unzip: the test lets it go.
  WriteProgram("unzip", "#!/bin/sh\nkill -STOP $$\nexec /usr/bin/unzip \"$@\"\n");
  Session s;
  s.Start(Call({"big.zip", "-x", "-Wout"}));
  pid_t unzip = StoppedBelow(s.pid);
  ASSERT_GT(unzip, 0) << s.out;
  std::size_t drawn = 0;
  for (int round = 0; round < 2000; ++round) {
    char state = 0;
    pid_t parent = 0;
    if (!ProcessStat(unzip, state, parent) || state == 'Z') break;
    kill(unzip, SIGCONT);
    timespec moment{0, 2000000};
    nanosleep(&moment, nullptr);
    kill(unzip, SIGSTOP);
    // Until it has the archive open there is nothing to show.
    if (!HoldsFile(unzip, work + "/big.zip")) continue;
    ASSERT_TRUE(s.ReadUntil([&](const std::string& out) { return DrawnLines(out, "big.zip").size() > drawn; }) ||
                !ProcessStat(unzip, state, parent))
        << s.out;
    drawn = DrawnLines(s.out, "big.zip").size();
  }
  kill(unzip, SIGCONT);
  EXPECT_EQ(s.Wait(), 1) << s.out;
  std::vector<int> shares;
  for (const std::string& line : DrawnLines(s.out, "big.zip")) shares.push_back(ShareOf(line, "big.zip"));
  ASSERT_FALSE(shares.empty()) << s.out;
  // Before it starts from the beginning, unzip reads the archive's end.
  auto from = std::adjacent_find(shares.begin(), shares.end(), [](int a, int b) { return b < a; });
  if (from != shares.end()) ++from;
  else from = shares.begin();
  EXPECT_TRUE(std::is_sorted(from, shares.end())) << s.out;
  EXPECT_TRUE(std::any_of(from, shares.end(), [](int p) { return p > 0 && p < 100; })) << s.out;
  EXPECT_TRUE(Contains(s.out, "big.zip  ") && Contains(s.out, " of 32 MiB")) << s.out;
  ExpectScreen(s.out, "big.zip", {" extracting: big.bin", ":-) matched 1 files, prepared 1 file extractions"});
}

}  // namespace
}  // namespace tavtest
