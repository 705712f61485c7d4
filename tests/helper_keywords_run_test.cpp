// Runs of tav whose scripts call the helper programs through #KEY and #CAP
// (tests/configs/HELPERS.DAT), in a session whose controlling terminal is a
// pseudo-terminal made by the test: the keys that MORKEYS stores reach the
// program on the next script line, and MORCAPT clears the terminal. Both
// are found on the search path only.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "testing/program_run.h"
#include "testing/terminal_session.h"

namespace tavtest {
namespace {

constexpr char kClearScreen[] = "\x1b[H\x1b[2J";

struct HelperRun {
  ScratchDirectory dir;
  std::string work = dir.File("work");
  std::string bin = dir.File("bin");  // the tests' own stand-in programs

  HelperRun() {
    mkdir(work.c_str(), 0755);
    mkdir(bin.c_str(), 0755);
    mkdir(dir.File("temp").c_str(), 0700);
    WriteFile(work + "/HELPERS.DAT", ReadFile(std::string(TAV_SOURCE_DIR) + "/tests/configs/HELPERS.DAT"));
    // Each run adds what it read, or nothing after a second without a line.
    WriteFile(bin + "/keyread", "#!/bin/bash\nIFS= read -r -t 1 line\nprintf '%s|' \"$line\" >> keys.txt\n");
    chmod((bin + "/keyread").c_str(), 0755);
    WriteFile(work + "/sample.key", "KEYS and nothing else\n");
    ProgramCall compile = Call({"-c./helpers"}, true);
    RunResult compiled = RunProgram(compile);
    EXPECT_EQ(compiled.exitCode, 7) << compiled.out;
  }

  ProgramCall Call(std::vector<std::string> arguments, bool helpersOnPathFlag) {
    ProgramCall call;
    call.program = "tav";
    call.arguments = std::move(arguments);
    call.arguments.push_back("-u./helpers");
    call.directory = work;
    call.environment["PATH"] = bin + (helpersOnPathFlag ? ":" + std::string(TAV_BIN_DIR) : "") + ":/usr/bin:/bin";
    call.environment["TEMP"] = dir.File("temp");
    // The run starts outside RunProgram: its user configuration directory
    // is set here, empty.
    call.environment["HOME"] = dir.path;
    call.environment["XDG_CONFIG_HOME"] = dir.File("config");
    call.unset = {"COMSPEC", "TAVENVBLOCK", "TMUX", "TMUX_PANE"};
    return call;
  }
};

TEST(HelperKeywordsRun, KeysAndCaptureThroughTheSearchPath) {
  SKIP_WITHOUT_TIOCSTI();
  struct Case {
    const char* what;
    std::vector<std::string> options;
    bool helpersOnPathFlag;
    const char* keys;
    bool clearedFlag;
  };
  const Case cases[] = {
      {"quiet scripts", {"-q+"}, true, "YES|", true},
      {"#CAP without quiet scripts is no line", {"-x"}, true, "YES|", false},
      // The helpers ship beside tav: they are found there also when PATH
      // does not name them.
      {"helpers beside tav, not on PATH", {"-q+"}, false, "YES|", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HelperRun run;
    Terminal t;
    OpenTerminal(t, false);
    std::vector<std::string> arguments{"sample.key"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(RunInSession(t, run.Call(arguments, c.helpersOnPathFlag)), 1);
    std::string shown = PendingInput(t.master);
    EXPECT_EQ(ReadFile(run.work + "/keys.txt"), c.keys) << shown;
    EXPECT_EQ(shown.find(kClearScreen) != std::string::npos, c.clearedFlag) << shown;
    EXPECT_EQ(PendingInput(t.slave), "");  // every key was read
  }
}

}  // namespace
}  // namespace tavtest
