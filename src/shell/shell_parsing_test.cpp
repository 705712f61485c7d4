// The interpreter's text rules as tables of cases; expected values follow
// what DOS batch files rely on.
#include <gtest/gtest.h>

#include "shell/argument_split.h"
#include "shell/batch_lines.h"
#include "shell/command_table.h"
#include "shell/line_parser.h"
#include "shell/percent_expansion.h"
#include "shell/rename_mask.h"

namespace tav {
namespace {

// CR LF, a lone LF and a lone CR each end one line. Text after the last line end still counts as a
// line, but a closing line end adds no empty one, so "\n" gives one empty line and no bytes at all
// give none. Text before Ctrl-Z on its own line is kept.
TEST(SplitBatchLines, LineEndsAndCtrlZ) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\r\nb\x1A\r\nc\r\n", {"a", "b"}},  // Ctrl-Z ends the file
      {"", {}},
      {"\n", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitBatchLines(c.bytes), c.lines) << c.bytes;
}

TEST(ExpandPercents, BatchMode) {
  PercentContext context;
  context.batchMode = true;
  context.parameters = {"T.BAT", "one", "\"a b\""};
  context.errorLevel = 3;
  // Answers both spellings, so the table holds whether or not the name's case is changed before
  // the lookup. It has no answer for errorlevel, which is what lets that case fall through to the
  // level 3.
  context.variable = [](std::string_view name) -> std::optional<std::string> {
    if (name == "PATH" || name == "path") return std::string("/bin");
    return std::nullopt;
  };
  // The list holds indexes 0 to 2, so %3 expands to nothing and leaves the blank before it. In
  // "%%%1%%" the signs pair from the left: "%%" gives "%", "%1" gives "one", and the last "%%"
  // gives "%".
  struct Case {
    const char* line;
    const char* expanded;
  } cases[] = {
      {"echo %0 %1 %2 %3", "echo T.BAT one \"a b\" "},
      {"echo %path%", "echo /bin"},
      {"echo [%UNSET%]", "echo []"},
      {"echo 100%% done", "echo 100% done"},
      {"echo 50%", "echo 50"},          // a lone "%" is dropped
      {"echo %errorlevel%", "echo 3"},  // no variable of that name: the level
      {"for %%f in (*) do x %%f", "for %f in (*) do x %f"},
      {"%%%1%%", "%one%"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandPercents(c.line, context), c.expanded) << c.line;
}

TEST(ExpandPercents, SetErrorlevelVariableWins) {
  PercentContext context;
  context.batchMode = true;
  context.errorLevel = 3;
  // Has an answer for whatever name is asked, so "x" rather than "3" shows that the lookup comes
  // before the level.
  context.variable = [](std::string_view) -> std::optional<std::string> { return std::string("x"); };
  EXPECT_EQ(ExpandPercents("%ERRORLEVEL%", context), "x");
}

TEST(ExpandPercents, TypedLinesKeepWhatNamesNoVariable) {
  PercentContext context;  // the prompt and /c
  context.variable = [](std::string_view name) -> std::optional<std::string> {
    if (name == "HOME") return std::string("/h");
    return std::nullopt;
  };
  // In the first case the text between the two signs, "v in (*.txt) do echo ", names no variable,
  // so it stays along with both signs. The same goes for "1 50" in the third: without batch mode
  // there are no parameters to put in and a lone "%" is not dropped. Only "%%" still shrinks to
  // one sign.
  struct Case {
    const char* line;
    const char* expanded;
  } cases[] = {
      {"for %v in (*.txt) do echo %v", "for %v in (*.txt) do echo %v"},
      {"echo %HOME%", "echo /h"},
      {"echo %1 50%", "echo %1 50%"},
      {"call \"/tmp/a%%b/X.BAT\"", "call \"/tmp/a%b/X.BAT\""},  // TAV doubles "%" in names
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandPercents(c.line, context), c.expanded) << c.line;
}

// Flattens a parsed line into one string: each part in brackets, its redirections behind it in
// stored order, bars between parts. The brackets make blanks at the ends of a text visible. An
// invalid line still lists its parts, so the cases also fix what the parser leaves behind on
// failure.
std::string Describe(const ParsedLine& p) {
  std::string s = p.valid ? "" : "INVALID ";
  for (std::size_t i = 0; i < p.parts.size(); ++i) {
    if (i) s += " | ";
    s += "[" + p.parts[i].text + "]";
    for (const Redirection& r : p.parts[i].redirections)
      s += (r.kind == RedirectionKind::Input ? " <" : r.kind == RedirectionKind::Output ? " >" : " >>") + r.target;
  }
  return s;
}

// The blank before a redirection sign stays in the command text, while those between the sign and
// its target go. Quotes are kept in the text but taken off a target, where a doubled quote becomes
// one. A line is invalid when a sign has no target or a bar has nothing on one side.
TEST(ParseShellLine, PipesRedirectionsAndQuotes) {
  struct Case {
    const char* line;
    const char* parsed;
  } cases[] = {
      {"COPY a b > NUL", "[COPY a b ] >NUL"},
      {"prog<in.txt>out.txt", "[prog] <in.txt >out.txt"},
      {"echo x >> log", "[echo x ] >>log"},
      {"> out echo x", "[ echo x] >out"},  // wherever it stands
      {"type f | sort | more", "[type f ] | [ sort ] | [ more]"},
      {"echo \"a|b>c\" | x", "[echo \"a|b>c\" ] | [ x]"},
      {"prog > \"my file.txt\"", "[prog ] >my file.txt"},
      {"prog > \"a\"\"b\"", "[prog ] >a\"b"},
      {"echo \"say \"\"hi|there\"\"\"", "[echo \"say \"\"hi|there\"\"\"]"},
      {"prog >", "INVALID [prog ] >"},
      {"| prog", "INVALID [] | [ prog]"},
      {"prog |", "INVALID [prog ] | []"},
      {"a>b|c", "[a] >b | [c]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(ParseShellLine(c.line)), c.parsed) << c.line;
}

TEST(SplitWords, AsWrittenAndUnquoted) {
  EXPECT_EQ(SplitWordsAsWritten("  a \"b c\"  d\"\"e "), (std::vector<std::string>{"a", "\"b c\"", "d\"\"e"}));
  // The second argument adds to the blank as a separator instead of replacing it: "c d" is still
  // split.
  EXPECT_EQ(SplitWordsAsWritten("a,b;c d", ",;"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(Unquote("\"a b\""), "a b");
  EXPECT_EQ(Unquote("\"a\"\"b\""), "a\"b");
  EXPECT_EQ(Unquote("x\"y z\""), "xy z");
  // The two leading blanks are skipped and the word fills offsets 2 to 6, so end is 7, the blank
  // after the closing quote.
  WordSpan w = TakeWord("  \"a b\" rest", 0);
  EXPECT_EQ(w.written, "\"a b\"");
  EXPECT_EQ(w.end, 7u);
}

// Names match in either case, but a letter straight after one makes it another word, as in ECHOX.
// The character that ends the name stays at the front of rest, so the command itself can tell
// "echo." from "echo". RENAME must come out whole, not as REN followed by "AME".
TEST(RecognizeInternalCommand, NameAndTerminator) {
  struct Case {
    const char* text;
    const char* name;  // nullptr: not internal
    const char* rest;
  } cases[] = {
      {"ECHO hi", "ECHO", " hi"},
      {"echo.", "ECHO", "."},
      {"ECHO:", "ECHO", ":"},
      {"Cd..", "CD", ".."},
      {"CD\\", "CD", "\\"},
      {"cd/tmp", "CD", "/tmp"},
      {"RENAME a b", "RENAME", " a b"},
      {"REN a b", "REN", " a b"},
      {"ECHOX", nullptr, ""},
      {"copyfile a", nullptr, ""},
      {"set", "SET", ""},
      {"IF ERRORLEVEL 1 x", "IF", " ERRORLEVEL 1 x"},
      {"ERASE x", "ERASE", " x"},
      {"/bin/echo", nullptr, ""},
  };
  for (const Case& c : cases) {
    RecognisedCommand r = RecognizeInternalCommand(c.text);
    if (!c.name) {
      EXPECT_EQ(r.command, nullptr) << c.text;
      continue;
    }
    // ASSERT, not EXPECT: the next line reads through the pointer, so a null one has to leave the
    // test here.
    ASSERT_NE(r.command, nullptr) << c.text;
    EXPECT_STREQ(r.command->name, c.name);
    EXPECT_EQ(r.rest, c.rest) << c.text;
  }
}

// Name and extension part at the last dot, as a.tar.gz shows, and each half of the mask works on
// its own half. With "x?c.*" on abc.txt, x replaces a, "?" takes b, c stands, and "*" copies txt.
// Text after a "*" is appended, a mask half that runs out cuts the rest, and "*." drops the dot as
// well.
TEST(ApplyRenameMask, DosMaskRules) {
  struct Case {
    const char* name;
    const char* mask;
    const char* result;
  } cases[] = {
      {"A.TXT", "*.BAK", "A.BAK"},
      {"report.txt", "*.bak", "report.bak"},
      {"a.tar.gz", "*.old", "a.tar.old"},
      {"abc.txt", "*.", "abc"},
      {"abc", "*.bak", "abc.bak"},
      {"abc.txt", "x?c.*", "xbc.txt"},
      {"abc.txt", "new.txt", "new.txt"},
      {"abc.txt", "*", "abc.txt"},
      {"abc.txt", "*_old.*", "abc_old.txt"},
      {"abcdef.txt", "??.txt", "ab.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyRenameMask(c.name, c.mask), c.result) << c.name << " " << c.mask;
}

}  // namespace
}  // namespace tav
