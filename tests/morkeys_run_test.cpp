// Runs of the built morkeys under a pseudo-terminal made by the test, which
// becomes its controlling terminal; the test then reads what the next
// reader of that terminal would get. Kernels that refuse TIOCSTI
// (dev.tty.legacy_tiocsti=0 without privilege) lose every key, as the
// program is meant to there, so those tests are skipped.
#include <gtest/gtest.h>

#include "testing/program_run.h"
#include "testing/terminal_session.h"

namespace tavtest {
namespace {

int RunMorkeys(Terminal& t, const std::vector<std::string>& words) {
  ProgramCall call;
  call.program = "morkeys";
  call.arguments = words;
  return RunInSession(t, call);
}

struct KeyCase {
  std::vector<std::string> words;
  std::string keys;
};

TEST(MorkeysRun, WordsGiveKeys) {
  SKIP_WITHOUT_TIOCSTI();
  std::string thirtyOne = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde";
  const KeyCase cases[] = {
      {{}, std::string(1, '\0')},  // an empty code text decodes to one key 0
      {{"!"}, ""},
      {{"#65", "\"BC\"", "!"}, ""},  // "!" drops what came before it
      {{"#65", "!", "#66"}, ""},
      // a lone quotation mark, or two, add no key of their own; alone they
      // leave the code text empty, which gives the one key 0
      {{"\"", "#65", "\"\""}, "A"},
      {{"\""}, std::string(1, '\0')},
      {{"\"\""}, std::string(1, '\0')},
      {{"\"A\"B"}, "A\"B"},
      {{"13"}, "\r"},
      {{"#13"}, "\r"},
      {{"@13"}, "\r"},
      {{"#27@13"}, "\x1b\r"},
      {{"#65#66"}, "AB"},
      {{"\"AB\""}, "AB"},
      {{"\"a", "#66"}, "aB"},
      {{"#321"}, "A"},  // codes count modulo 256
      {{"YES"}, std::string(1, '\0')},
      {{"#1A3"}, "\r"},  // letters inside a code are dropped
      {{"#13#"}, std::string("\r\0", 2)},
      {{"#9999999999"}, std::string(1, '\0')},  // beyond 32 bits
      {{"#6:5"}, std::string(1, '\0')},
      {{"\"" + thirtyOne + "\""}, thirtyOne.substr(0, 30)},
      // blanks and control characters part words even inside one argument
      {{"\"A\tB\""}, std::string("A\0", 2)},
      {{"#65 #66"}, "AB"},
      // the code text holds 255 characters: "#", 253 zeros and the "6" of 65
      {{"#" + std::string(253, '0') + "65"}, "\x06"},
  };
  for (const KeyCase& c : cases) {
    Terminal t;
    OpenTerminal(t);
    std::string shown;
    for (auto& w : c.words) shown += "[" + w + "]";
    EXPECT_EQ(RunMorkeys(t, c.words), 0) << shown;
    EXPECT_EQ(PendingInput(t.slave), c.keys) << shown;
  }
}

TEST(MorkeysRun, TypedKeysAreDiscardedFirst) {
  SKIP_WITHOUT_TIOCSTI();
  for (auto [words, keys] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"\"OK"}, "OK"}, {{"!"}, ""}}) {
    Terminal t;
    OpenTerminal(t);
    Type(t, "typed ahead");
    EXPECT_EQ(RunMorkeys(t, words), 0);
    EXPECT_EQ(PendingInput(t.slave), keys);
  }
}

// Run by tavcmd, the arguments have lost their quotation marks; the line
// as the script wrote it comes in CMDLINE, and counts only when it gave
// these very arguments.
TEST(MorkeysRun, CommandLineAsWrittenKeepsQuotedWords) {
  SKIP_WITHOUT_TIOCSTI();
  const std::string morkeys = BuiltProgram("morkeys");
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string commandLine;
    std::string keys;
  };
  const Case cases[] = {
      {"the line of these arguments", {"YES", "#13"}, morkeys + " \"YES\" #13", "YES\r"},
      {"quotes that held a blank", {"A B"}, morkeys + " \"A B\"", std::string("A\0", 2)},
      {"doubled quotes inside quotes", {"\"Q"}, morkeys + " \"\"\"Q\"", "\"\"Q"},
      {"no arguments", {}, morkeys, std::string(1, '\0')},
      {"inherited from another line", {"YES"}, morkeys + " \"NO\"", std::string(1, '\0')},
      {"of another program", {"YES"}, "/bin/morkeys \"YES\"", std::string(1, '\0')},
      {"the program name runs on", {"YES"}, morkeys + "x \"YES\"", std::string(1, '\0')},
  };
  for (const Case& c : cases) {
    Terminal t;
    OpenTerminal(t);
    ProgramCall call;
    call.program = morkeys;
    call.arguments = c.arguments;
    call.environment["CMDLINE"] = c.commandLine;
    EXPECT_EQ(RunInSession(t, call), 0) << c.what;
    EXPECT_EQ(PendingInput(t.slave), c.keys) << c.what;
  }
}

TEST(MorkeysRun, WithoutTerminalKeysAreLostSilently) {
  ProgramCall call;
  call.program = "/usr/bin/setsid";  // a session without a controlling terminal
  call.arguments = {"-w", BuiltProgram("morkeys"), "#65", "\"BC"};
  RunResult r = RunProgram(call);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace tavtest
