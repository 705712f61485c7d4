// tavfast's command line: the letters of the configuration steps are
// unknown, the fast search is always on and subversion information never.
#include <gtest/gtest.h>

#include "editions/tavfast/fast_run_flow.h"
#include "platform/host.h"

namespace tav {
namespace {

// The line with the host's switch character in place of "-" at the start
// of a word.
std::string HostLine(std::string line) {
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '-' && (i == 0 || line[i - 1] == ' ')) line[i] = kSwitchChar;
  return line;
}

TEST(FastOptions, LettersAndFlags) {
  struct Case {
    const char* line;
    bool usage;
    std::uint8_t unknown;
    std::uint8_t identifyOnly;
    std::uint8_t action;
    std::uint8_t quieter;
  };
  const Case cases[] = {
      {"a.zip -c", false, 1, 0, kActionExtract, 0},
      {"a.zip -Cmine", false, 1, 0, kActionExtract, 0},
      {"a.zip -h", false, 1, 0, kActionExtract, 0},
      {"a.zip -f", false, 1, 0, kActionExtract, 0},
      {"a.zip -m", false, 1, 0, kActionExtract, 0},
      {"-c", false, 1, 0, kActionExtract, 0},  // no usage: it ends with code 2
      {"-h", false, 1, 0, kActionExtract, 0},
      {"-x", true, 0, 0, kActionExtract, 0},
      {"a.zip -i+", false, 0, 1, kActionExtract, 0},
      {"a.zip -x-", false, 0, 0, kActionExtract, 0},
      {"a.zip -r+ -p", false, 0, 0, kActionReplacePaths, 0},
      {"a.zip -l+", false, 0, 0, kActionList, 0},
      {"a.zip -q+", false, 0, 0, kActionExtract, 1},
  };
  for (const Case& c : cases) {
    RunOptions o;
    ConfigurationFileNameSet names;
    EXPECT_EQ(ParseCommandText(HostLine(c.line), o, names, kFastOptionRules), c.usage) << c.line;
    if (c.usage) continue;
    EXPECT_EQ(o.UnknownOptionFlag, c.unknown) << c.line;
    EXPECT_EQ(o.IdentifyOnlyFlag, c.identifyOnly) << c.line;
    EXPECT_EQ(o.ActionCode, c.action) << c.line;
    EXPECT_EQ(o.QuieterFlag, c.quieter) << c.line;
    EXPECT_EQ(o.FastFlag, 1) << c.line;
    EXPECT_EQ(o.SubversionsFlag, 0) << c.line;
    EXPECT_EQ(o.ForceCompileFlag, 0) << c.line;
    EXPECT_EQ(o.ShowConfigFlag, 0) << c.line;
  }
}

TEST(FastOptions, ConfigurationNamesOfU) {
  RunOptions o;
  ConfigurationFileNameSet names;
  ParseCommandText(HostLine("a.zip -umine"), o, names, kFastOptionRules);
  EXPECT_EQ(o.UnknownOptionFlag, 0);
  EXPECT_EQ(names.Strings, "mine.ECS");
  EXPECT_EQ(names.Types, "mine.ECR");
  EXPECT_EQ(names.Identifiers, "mine.ECX");
}

}  // namespace
}  // namespace tav
