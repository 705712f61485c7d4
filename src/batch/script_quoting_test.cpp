// Outside texts in scripts and on the interpreter's command line, in the
// forms of the host's interpreter.
#include "batch/script_quoting.h"

#include <gtest/gtest.h>

#include "platform/host.h"

namespace tav {
namespace {

TEST(ScriptQuoting, ScriptLinesAndTheCommandLine) {
  struct Case {
    const char* text;
    const char* script;
    const char* commandLine;  // where it differs by host: POSIX, then Windows
    const char* windowsCommandLine;
  } cases[] = {
      {"PLAIN.ZIP", "PLAIN.ZIP", "PLAIN.ZIP", "PLAIN.ZIP"},
      {"50% off.zip", "\"50%% off.zip\"", "\"50%% off.zip\"", "\"50% off.zip\""},
      {"a\"b|c", "\"a\"\"b|c\"", "\"a\"\"b|c\"", "\"a\"\"b|c\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScriptQuoted(Text(c.text)), c.script) << c.text;
    EXPECT_EQ(CommandLineQuoted(Text(c.text)), kCommandLineKeepsPercent ? c.windowsCommandLine : c.commandLine)
        << c.text;
  }
}

TEST(ScriptQuoting, AQuotedDirectoryNeverEndsInABackslashBeforeTheQuote) {
  const std::string quoted = ScriptQuoted(Text("C:\\my out\\"));
  EXPECT_EQ(quoted, kDoubleBackslashBeforeQuote ? "\"C:\\my out\\\\\"" : "\"C:\\my out\\\"");
  EXPECT_EQ(ScriptQuoted(Text("C:\\OUT\\")), "C:\\OUT\\");  // unquoted: the backslash is harmless
}

}  // namespace
}  // namespace tav
