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

// cmd.exe runs what follows "&", takes "^" as an escape, "(" and ")" as a
// command group and "!" as delayed expansion; tavcmd knows none of them.
TEST(ScriptQuoting, TheCommandInterpretersOwnSpecialCharacters) {
  const bool cmdExe = kInterpreterSpecials.find('&') != std::string_view::npos;
  for (const char* text : {"y&md(PWNED)&.7z", "c^d.7z", "a(b.zip", "a)b.zip", "wow!.zip", "top\\amp&dir\\*"}) {
    const std::string quoted = std::string("\"") + text + "\"";
    EXPECT_EQ(ScriptQuoted(Text(text)), cmdExe ? quoted : std::string(text)) << text;
    EXPECT_EQ(CommandLineQuoted(Text(text)), cmdExe ? quoted : std::string(text)) << text;
  }
  // Each mask on its own, so that "&" never splits a word list.
  EXPECT_EQ(ScriptQuotedWords("A&B *.TXT"), cmdExe ? "\"A&B\" *.TXT" : "A&B *.TXT");
}

// cmd.exe would read a name outside ASCII from the script in the OEM code
// page; it gets it from its environment instead, one variable per text.
TEST(ScriptQuoting, NamesOutsideAsciiGoThroughTheEnvironmentForCmdExe) {
  TakeScriptVariables();
  const std::string latin = "Z:\\dl\\\xC3\xA4rch\xC3\xAEv.zip";  // ärchîv.zip
  const std::string outside = "a\xC8\xB5" "b.zip";                 // aȵb.zip
  const std::string first = ScriptQuoted(latin);
  const std::string second = ScriptQuoted(outside);
  const std::string again = ScriptQuoted(latin);
  std::vector<ScriptVariable> variables = TakeScriptVariables();
  if (!kScriptTextsInEnvironment) {
    EXPECT_EQ(first, latin);
    EXPECT_EQ(second, outside);
    EXPECT_TRUE(variables.empty());
    return;
  }
  EXPECT_EQ(first, "\"%TAV_TEXT1%\"");
  EXPECT_EQ(second, "\"%TAV_TEXT2%\"");
  EXPECT_EQ(again, first);
  ASSERT_EQ(variables.size(), 2u);
  EXPECT_EQ(variables[0].Value, latin);
  EXPECT_EQ(variables[1].Value, outside);
  EXPECT_TRUE(TakeScriptVariables().empty());
  // The command line that starts cmd.exe goes over as a wide string: it
  // keeps the name itself.
  EXPECT_EQ(CommandLineQuoted(latin), "\"" + latin + "\"");
}

TEST(ScriptQuoting, AQuotedDirectoryNeverEndsInABackslashBeforeTheQuote) {
  const std::string quoted = ScriptQuoted(Text("C:\\my out\\"));
  EXPECT_EQ(quoted, kDoubleBackslashBeforeQuote ? "\"C:\\my out\\\\\"" : "\"C:\\my out\\\"");
  EXPECT_EQ(ScriptQuoted(Text("C:\\OUT\\")), "C:\\OUT\\");  // unquoted: the backslash is harmless
}

}  // namespace
}  // namespace tav
