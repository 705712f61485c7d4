// Runs of the built morcapt: inside a tmux session made by the test (a
// private server on a socket in a scratch directory), and outside any
// screen that can be read.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "testing/program_run.h"

namespace tavtest {
namespace {

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// One tmux server with one pane of the given size, without a status line,
// running a shell script in dir.
struct TmuxPane {
  ScratchDirectory dir;
  std::string tmux = FindOnPath("tmux");
  std::string socket = dir.File("tmux.sock");

  ~TmuxPane() {
    if (!tmux.empty()) Tmux({"kill-server"});
  }

  RunResult Tmux(std::vector<std::string> arguments) {
    ProgramCall call;
    call.program = tmux;
    call.arguments = {"-S", socket, "-f", dir.File("tmux.conf")};
    call.arguments.insert(call.arguments.end(), arguments.begin(), arguments.end());
    call.unset = {"TMUX", "TMUX_PANE"};
    return RunProgram(call);
  }

  bool Start(int width, int height, const std::string& script) {
    WriteFile(dir.File("tmux.conf"), "set -g status off\n");
    WriteFile(dir.File("pane.sh"), script);
    return Tmux({"new-session", "-d", "-x", std::to_string(width), "-y", std::to_string(height), "-c", dir.path,
                 "sh pane.sh"})
               .exitCode == 0;
  }

  std::vector<std::string> Screen() { return Lines(Tmux({"capture-pane", "-p"}).out); }
  std::string Cursor() { return Tmux({"display-message", "-p", "#{cursor_x},#{cursor_y}"}).out; }
};

std::string Quoted(const std::string& word) { return "'" + word + "'"; }

// The pane draws its text and says so, waits for the test to have seen it,
// runs morcapt, says that it is done and stays open. The signals are tmux's
// own channels (wait-for), through the server of the pane.
std::string PaneScript(const std::string& draw, const std::vector<std::string>& words) {
  std::string command = Quoted(BuiltProgram("morcapt"));
  for (auto& w : words) command += " " + Quoted(w);
  return "printf '\\033[H\\033[2J" + draw + "'\n"
         "tmux wait-for -S drawn\n"
         "tmux wait-for go\n" +
         command + "\necho $? > done\ntmux wait-for -S done\nexec sleep 600\n";
}

bool HasText(const std::vector<std::string>& screen, const std::string& text) {
  for (auto& line : screen)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

bool Blank(const std::vector<std::string>& screen) {
  for (auto& line : screen)
    if (line.find_first_not_of(' ') != std::string::npos) return false;
  return true;
}

// Runs morcapt with words in a pane showing draw; leaves the pane open.
void CaptureInPane(TmuxPane& pane, int width, int height, const std::string& draw, const std::string& seen,
                   const std::vector<std::string>& words, std::string& cursorBefore) {
  ASSERT_TRUE(pane.Start(width, height, PaneScript(draw, words)));
  ASSERT_EQ(pane.Tmux({"wait-for", "drawn"}).exitCode, 0);
  // The server reads the pane's output on its own: what it shows may still
  // lag behind the signal.
  ASSERT_TRUE(WaitFor([&] { return HasText(pane.Screen(), seen); }));
  cursorBefore = pane.Cursor();
  ASSERT_EQ(pane.Tmux({"wait-for", "-S", "go"}).exitCode, 0);
  ASSERT_EQ(pane.Tmux({"wait-for", "done"}).exitCode, 0);
  EXPECT_EQ(ReadFile(pane.dir.File("done")), "0\n");
}

const char kRowsFiveAndSeven[] = "\\033[5;1HROW FIVE   \\033[7;3HROW SEVEN";
const char kCapturedFiveAndSeven[] = "ROW FIVE\r\n\r\n  ROW SEVEN\r\n\r\n";

TEST(MorcaptRun, TextOnRowsFiveAndSeven) {
  TmuxPane pane;
  if (!ToolsOnPath({"tmux"})) return;
  std::string cursor;
  CaptureInPane(pane, 80, 25, kRowsFiveAndSeven, "ROW SEVEN", {"out.txt"}, cursor);
  EXPECT_EQ(ReadFile(pane.dir.File("out.txt")), kCapturedFiveAndSeven);
  // Without /X the screen and the cursor stay as they were.
  auto screen = pane.Screen();
  ASSERT_EQ(screen.size(), 25u);
  EXPECT_EQ(screen[4], "ROW FIVE");
  EXPECT_EQ(screen[6], "  ROW SEVEN");
  EXPECT_EQ(pane.Cursor(), cursor);
}

TEST(MorcaptRun, ClearModeEmptiesThePane) {
  // "/X" anywhere in the last word; a single word is also the file name.
  struct Case {
    std::vector<std::string> words;
    std::string file;
  };
  for (const Case& c : {Case{{"out.txt", "/X"}, "out.txt"}, Case{{"out.txt", "a", "-/X-"}, "out.txt"},
                        Case{{"sub/X"}, "sub/X"}}) {
    TmuxPane pane;
    if (!ToolsOnPath({"tmux"})) return;
    mkdir(pane.dir.File("sub").c_str(), 0700);
    std::string cursor;
    CaptureInPane(pane, 80, 25, kRowsFiveAndSeven, "ROW SEVEN", c.words, cursor);
    EXPECT_EQ(ReadFile(pane.dir.File(c.file)), kCapturedFiveAndSeven) << c.file;
    EXPECT_TRUE(WaitFor([&] { return Blank(pane.Screen()) && pane.Cursor() == "0,0\n"; })) << pane.Cursor();
  }
}

TEST(MorcaptRun, LowerCaseXDoesNotClear) {
  TmuxPane pane;
  if (!ToolsOnPath({"tmux"})) return;
  std::string cursor;
  CaptureInPane(pane, 80, 25, kRowsFiveAndSeven, "ROW SEVEN", {"out.txt", "/x"}, cursor);
  EXPECT_EQ(ReadFile(pane.dir.File("out.txt")), kCapturedFiveAndSeven);
  EXPECT_TRUE(HasText(pane.Screen(), "ROW FIVE"));
  EXPECT_EQ(pane.Cursor(), cursor);
}

TEST(MorcaptRun, NoWordsWritesMorcaptUre) {
  TmuxPane pane;
  if (!ToolsOnPath({"tmux"})) return;
  std::string cursor;
  CaptureInPane(pane, 80, 25, "\\033[1;1Hfirst row", "first row", {}, cursor);
  EXPECT_EQ(ListDirectory(pane.dir.path),
            (std::vector<std::string>{"MORCAPT.URE", "done", "pane.sh", "tmux.conf", "tmux.sock"}));
  EXPECT_EQ(ReadFile(pane.dir.File("MORCAPT.URE")), "first row\r\n\r\n");
}

TEST(MorcaptRun, WideAndTallScreen) {
  TmuxPane pane;
  if (!ToolsOnPath({"tmux"})) return;
  std::string full;
  for (int i = 0; i < 132; ++i) full += static_cast<char>('0' + i % 10);
  std::string cursor;
  CaptureInPane(pane, 132, 50, "TOP\\033[50;1H" + full, "TOP", {"wide.txt"}, cursor);
  EXPECT_EQ(ReadFile(pane.dir.File("wide.txt")), "TOP\r\n\r\n" + full + "\r\n");
}

// Outside any readable screen, in a session of its own without a terminal.
RunResult MorcaptWithoutScreen(const std::string& directory, std::vector<std::string> words,
                               std::map<std::string, std::string> environment = {}) {
  ProgramCall call;
  call.program = "/usr/bin/setsid";
  call.arguments = {"-w", BuiltProgram("morcapt")};
  call.arguments.insert(call.arguments.end(), words.begin(), words.end());
  call.directory = directory;
  call.environment = std::move(environment);
  if (call.environment.empty()) call.unset = {"TMUX", "TMUX_PANE"};
  return RunProgram(call);
}

TEST(MorcaptRun, WithoutScreenTheFileIsCreatedEmpty) {
  ScratchDirectory dir;
  WriteFile(dir.File("old.txt"), "earlier capture\r\n");
  for (auto words : std::vector<std::vector<std::string>>{{}, {"old.txt"}, {"new.txt", "/X"}, {"NUL", "/X"}}) {
    RunResult r = MorcaptWithoutScreen(dir.path, words);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(ListDirectory(dir.path), (std::vector<std::string>{"MORCAPT.URE", "new.txt", "old.txt"}));
  for (auto name : {"MORCAPT.URE", "new.txt", "old.txt"}) EXPECT_EQ(ReadFile(dir.File(name)), "") << name;
}

TEST(MorcaptRun, FileThatCannotBeCreatedIsNoError) {
  ScratchDirectory dir;
  RunResult r = MorcaptWithoutScreen(dir.path, {"missing/out.txt", "/X"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ListDirectory(dir.path), std::vector<std::string>{});
}

// TMUX and TMUX_PANE name a pane, but this program's terminal is not that
// pane: it must not read someone else's screen.
TEST(MorcaptRun, InheritedTmuxVariablesAreNotTheScreen) {
  TmuxPane pane;
  if (!ToolsOnPath({"tmux"})) return;
  ASSERT_TRUE(pane.Start(80, 25, "printf 'secret text'\nexec sleep 600\n"));
  ASSERT_TRUE(WaitFor([&] { return HasText(pane.Screen(), "secret text"); }));
  std::string pane_id = pane.Tmux({"display-message", "-p", "#{pane_id}"}).out;
  pane_id.pop_back();
  RunResult r = MorcaptWithoutScreen(pane.dir.path, {"out.txt"},
                                     {{"TMUX", pane.socket + ",1,0"}, {"TMUX_PANE", pane_id}});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadFile(pane.dir.File("out.txt")), "");
}

}  // namespace
}  // namespace tavtest
