/*
 * Checks which words of a script line count as paths, and that names and whole paths are told
 * apart from those the host cannot take. Each limit is tried with a value that fits and one that
 * does not.
 */
#include "batch/script_limits.h"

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

}  // namespace
}  // namespace tav
