#include "batch/script_limits.h"

#include "batch/script_quoting.h"
#include "platform/host.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(ScriptLimits, PathWordsOfALine) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"unzip -o a.zip", {}},
      {"unzip /dl/a.zip -d out/x", {"/dl/a.zip", "out/x"}},
      {"msexpand < /dl/a.tx_ > out/a.tx", {"/dl/a.tx_", "out/a.tx"}},
      {"x \"/my dir/a b.zip\"|more", {"/my dir/a b.zip"}},
      {"x \"/a \"\"q\"\" b/c\"", {"/a \"q\" b/c"}},
      {"x /a>/b", {"/a", "/b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(PathWordsOfLine(c.line), c.words) << c.line;
}

TEST(ScriptLimits, NamesAndPathsPastTheHostsLimits) {
  const std::string name255(255, 'n');
  const std::string name256(256, 'n');
  // Grows by 201 characters a turn to 4221, past the longest path, while each name stays at 200,
  // so only the total length can be refused.
  std::string deep;
  while (deep.size() < 4100) deep += "/" + std::string(200, 'd');
  EXPECT_EQ(FirstPathPastHostLimits({"x /d/" + name255, "y " + name256}, {}), "");  // no separator: no path
  EXPECT_EQ(FirstPathPastHostLimits({"x /d/" + name256 + " /e"}, {}), "/d/" + name256);
  // The path comes back without the script's quotes, as the host would see it.
  EXPECT_EQ(FirstPathPastHostLimits({"x > \"out/" + name256 + "\""}, {}), "out/" + name256);
  EXPECT_EQ(FirstPathPastHostLimits({"x"}, {deep}), deep);
  // Longer than 255, within the host's longest path (MAX_PATH on Windows).
#if defined(_WIN32)
  const std::size_t fits = 258;
#else
  const std::size_t fits = 4000;
#endif
  EXPECT_EQ(FirstPathPastHostLimits({"x " + deep.substr(0, fits)}, {"/d/" + name255}), "");
}

// cmd.exe cuts a line past its length and runs the rest as a command; the
// length counts a name that reaches it through a variable as the name.
TEST(ScriptLimits, LinesTheInterpreterTakes) {
  TakeScriptVariables();
  if (kLongestScriptLine == 0) {
    EXPECT_TRUE(LinesFitInterpreter({"x", std::string(100000, 'm')}));
    return;
  }
  const std::string longest(kLongestScriptLine, 'm');
  EXPECT_TRUE(LinesFitInterpreter({"x", longest}));
  EXPECT_FALSE(LinesFitInterpreter({longest + "m", "x"}));
  // A name outside ASCII goes in as "%TAV_TEXT1%", twice here: both count
  // as the name, whose length takes the line past the limit.
  const std::string name = "\xC3\xA4" + std::string(300, 'n');
  const std::string quoted = ScriptQuoted(name);
  const std::string line = "x " + quoted + " " + quoted + " ";
  const std::size_t interpreted = line.size() + 2 * (name.size() + 2 - quoted.size());
  EXPECT_EQ(InterpretedLineLength(line), interpreted);
  EXPECT_TRUE(LinesFitInterpreter({line + std::string(kLongestScriptLine - interpreted, 'm')}));
  EXPECT_FALSE(LinesFitInterpreter({line + std::string(kLongestScriptLine - interpreted + 1, 'm')}));
  TakeScriptVariables();
  EXPECT_EQ(InterpretedLineLength(line), line.size());
}

}  // namespace
}  // namespace tav
