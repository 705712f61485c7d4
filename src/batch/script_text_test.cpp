// Script texts from compiled templates, with the context and the program
// lookup set up by hand.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "batch/script_text.h"
#include "store/compiled_text.h"
#include "testing/compiled_items.h"
#include "testing/script_setup.h"

namespace tav {
namespace {

using tavtest::Key;
const std::string kEnd = Key(kKeyEND);

struct Fixture {
  ScriptContext context;
  ScriptSetup setup;
  std::map<std::string, std::string> programs{{"UNARJ", "/bin/unarj"}, {"MORKEYS", "/usr/bin/morkeys"}};
  std::vector<std::string> lookedUp;

  Fixture() {
    tavtest::SetUpScript(context, setup, "/dl/FOO.ARJ", "UNARJ");
    setup.FindProgram = [this](const Text& name, std::string& found) {
      lookedUp.push_back(name.Str());
      auto it = programs.find(name.Str());
      if (it == programs.end()) return false;
      found = it->second;
      return true;
    };
  }
  ScriptText Build(const std::string& compiled) { return BuildScriptText(compiled, context, setup); }
};

using Lines = std::vector<std::string>;

// The two-line extraction template: #UNP x #NAM #MSK, then #ERR 1 #BRK.
const std::string kExample =
    Key(kKeyUNP, 1) + "x " + Key(kKeyNAM, 1) + Key(kKeyMSK) + kEnd + Key(kKeyERR, 1) + "1 " + Key(kKeyBRK);

TEST(ScriptText, WorkedExampleWithTheLabelBeforeTheRestoreLines) {
  Fixture f;
  f.setup.TypeFlags = 1;
  ScriptText s = f.Build(kExample);
  EXPECT_EQ(s.Result, kScriptWritten);
  EXPECT_EQ(s.Lines, (Lines{
                         "@ECHO OFF",
                         "BREAK OFF",
                         "COPY /dl/FOO.ARJ /tmp/t/QX$0000B.BAK > NUL",
                         "/bin/unarj x /dl/FOO.ARJ *.*",
                         "IF ERRORLEVEL 1 goto @1",
                         ":@1",
                         "IF NOT EXIST /dl/FOO.ARJ COPY /tmp/t/QX$0000B.BAK /dl/FOO.ARJ > NUL",
                         "IF EXIST /tmp/t/QX$0000B.BAK DEL /tmp/t/QX$0000B.BAK > NUL",
                         "ECHO.",
                     }));
}

TEST(ScriptText, WithoutBackUpOrRenameTheTailIsTheLabelAlone) {
  for (int flags : {0, 3, 17, 16}) {
    Fixture f;
    f.setup.TypeFlags = static_cast<std::uint8_t>(flags);
    f.context.RequiredExt = ".ZIP";
    ScriptText s = f.Build(kExample);
    EXPECT_EQ(s.Lines, (Lines{"@ECHO OFF", "BREAK OFF", "/bin/unarj x /dl/FOO.ARJ *.*", "IF ERRORLEVEL 1 goto @1",
                              ":@1", "ECHO."}))
        << flags;
  }
}

TEST(ScriptText, TemporaryNameWhenTheExtensionDiffers) {
  Fixture f;
  f.setup.TypeFlags = 2;
  f.context.RequiredExt = ".ARC";
  f.setup.ProgramName = "*";
  f.context.MainProgram = f.context.ArchivePath;
  ScriptText s = f.Build(Key(kKeyUNP, 1) + Key(kKeyNAM) + kEnd + Key(kKeyBRK));
  EXPECT_EQ(f.context.WorkPath, "/dl/00000001.ARC");
  EXPECT_EQ(s.Lines, (Lines{
                         "@ECHO OFF",
                         "BREAK OFF",
                         "ren /dl/FOO.ARJ 00000001.ARC",
                         // The archive run as a program keeps the name it has before the script.
                         "/dl/FOO.ARJ /dl/00000001.ARC",
                         "goto @1",
                         ":@1",
                         "REN /dl/00000001.ARC FOO.ARJ",
                         "ECHO.",
                     }));

  Fixture same;
  same.setup.TypeFlags = 2;
  same.context.RequiredExt = ".ARJ";
  ScriptText t = same.Build(Key(kKeyNAM));
  EXPECT_EQ(t.Lines, (Lines{"@ECHO OFF", "BREAK OFF", "/dl/FOO.ARJ", ":@1", "ECHO."}));
  // The comparison is exact: ".arj" differs from ".ARJ".
  Fixture lower;
  lower.setup.TypeFlags = 2;
  SetArchivePath(lower.context, "/dl/foo.arj");
  lower.context.RequiredExt = ".ARJ";
  EXPECT_EQ(lower.Build(Key(kKeyNAM)).Lines[2], "ren /dl/foo.arj 00000001.ARJ");
}

TEST(ScriptText, QuieterSwitchesRedirections) {
  const std::string line = Key(kKeyCAP) + Key(kKeyLST) + kEnd + "x" + Key(kKeyLST) + " " + Key(kKeyNUL) +
                           Key(kKeyPIP);
  Fixture loud;
  EXPECT_EQ(loud.Build(line).Lines, (Lines{"@ECHO OFF", "BREAK OFF", "x CON", ":@1", "ECHO."}));
  EXPECT_EQ(loud.lookedUp, (std::vector<std::string>{"MORCAPT"}));  // #PIP looks nothing up without Q

  Fixture quiet;
  quiet.setup.QuieterFlag = true;
  EXPECT_EQ(quiet.Build(line).Lines, (Lines{"@ECHO OFF", "BREAK OFF", ":REM NUL /X > NUL", "x > NUL NUL >", ":@1"}));
  quiet.programs["MORPIPE"] = "/usr/bin/morpipe";
  quiet.programs["MORCAPT"] = "/usr/bin/morcapt";
  EXPECT_EQ(quiet.Build(line).Lines[2], "/usr/bin/morcapt NUL /X > NUL");
  EXPECT_EQ(quiet.Build(line).Lines[3], "x > NUL NUL | /usr/bin/morpipe");
}

// The windowed edition shows the unarchiver's output after the script from
// the list file: #CLS clears the session's screen, and without Q #CAP, #LST
// and #PIP write into the list file; with Q and in templates without them
// the lines are the DOS editions' own.
TEST(ScriptText, ListFileSessions) {
  const std::string line = Key(kKeyCLS) + kEnd + Key(kKeyCAP) + Key(kKeyLST) + kEnd + "x" + Key(kKeyLST) + " " +
                           Key(kKeyNUL) + Key(kKeyPIP);
  Fixture listed;
  listed.setup.ListFile = "/tmp/t/QX$0000B.LST";
  listed.programs["MORCAPT"] = "/usr/bin/morcapt";
  Lines lines = listed.Build(line).Lines;
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(Lines(lines.begin() + 2, lines.begin() + 5),
            (Lines{"CLS", "/usr/bin/morcapt /tmp/t/QX$0000B.LST /X > /tmp/t/QX$0000B.LST",
                   "x > /tmp/t/QX$0000B.LST CON >"}));

  Fixture quiet, quietListed;
  quiet.setup.QuieterFlag = quietListed.setup.QuieterFlag = true;
  quietListed.setup.ListFile = "/tmp/t/QX$0000B.LST";
  const std::string withoutClear = Key(kKeyCAP) + Key(kKeyLST) + kEnd + "x" + Key(kKeyLST) + Key(kKeyPIP);
  EXPECT_EQ(quietListed.Build(withoutClear).Lines, quiet.Build(withoutClear).Lines);

  Fixture plain, plainListed;
  plainListed.setup.ListFile = "/tmp/t/QX$0000B.LST";
  EXPECT_EQ(plainListed.Build(kExample).Lines, plain.Build(kExample).Lines);

  // A list file in a directory with a blank is quoted like every path.
  Fixture blank;
  blank.setup.ListFile = "/tmp/my dir/QX.LST";
  EXPECT_EQ(blank.Build("x" + Key(kKeyLST)).Lines[2], "x > \"/tmp/my dir/QX.LST\"");
}

TEST(ScriptText, FourDosLines) {
  Fixture f;
  f.setup.FourDos = true;
  f.setup.QuieterFlag = true;
  ScriptText s = f.Build(Key(kKeyKEY, 1) + "y" + Key(kKeyPIP));
  EXPECT_EQ(s.Lines, (Lines{"@ECHO OFF", "BREAK OFF", "SWAPPING OFF", "KEYSTACK y | TEE nul", ":@1", "SWAPPING ON",
                            "QUIT"}));
  EXPECT_TRUE(f.lookedUp.empty());

  // Elsewhere the key stuffer is looked up, and a remark stands in for it.
  Fixture plain;
  EXPECT_EQ(plain.Build(Key(kKeyKEY, 1) + "y").Lines[2], "/usr/bin/morkeys y");
  plain.programs.erase("MORKEYS");
  EXPECT_EQ(plain.Build(Key(kKeyKEY, 1) + "y").Lines[2], ":REM y");
}

TEST(ScriptText, ArgumentsAndAnswerFiles) {
  Fixture f;
  std::string line = Key(kKeyOUT) + "|" + Key(kKeyPWD) + "|" + Key(kKeyYES) + Key(kKeyALL) + Key(kKeyNOT) +
                     Key(kKeyRET) + Key(kKeySKP) + "|" + Key(kKeyTIM) + Key(kKeyFIL, 1) + Key(kKeyFEX) +
                     Key(kKeyPFD) + Key(kKeyDRV) + Key(kKeyTMP) + Key(kKeyDUM);
  EXPECT_EQ(f.Build(line).Lines[2],
            ".|| < /tmp/t/TAV@TAV@.89 < /tmp/t/TAV@TAV@.65 < /tmp/t/TAV@TAV@.78 < /tmp/t/TAV@TAV@.0 < "
            "/tmp/t/TAV@TAV@.83|00000001FOO .ARJ/dl///tmp/t//tmp/t/QX$0000B");
  Fixture words;
  std::string plain = Key(kKeyIEX, 1) + Key(kKeyNEX, 1) + Key(kKeyERR, 1) + Key(kKeyWRT, 1) + Key(kKeyDUP, 1) +
                      Key(kKeyDEL, 1) + Key(kKeyNER, 1) + Key(kKeyJMP, 1) + Key(kKeyCLS, 3) + Key(kKeyEXT) + "!";
  words.context.RequiredExt = ".ARJ";
  EXPECT_EQ(words.Build(plain).Lines[2],
            "IF EXIST IF NOT EXIST IF ERRORLEVEL ECHO COPY DEL IF NOT ERRORLEVEL GOTO    .ARJ!");
}

TEST(ScriptText, BlankLinesAreLeftOut) {
  Fixture f;
  // Lines of blanks, of keywords that give nothing, and the empty line after a final #END.
  ScriptText s = f.Build("   " + kEnd + Key(kKeyCLS, 2) + Key(kKeyLST) + kEnd + " x " + kEnd);
  EXPECT_EQ(s.Lines, (Lines{"@ECHO OFF", "BREAK OFF", " x ", ":@1", "ECHO."}));
}

TEST(ScriptText, MissingProgramFails) {
  Fixture f;
  f.context.MainProgram = "UNZIP";
  f.setup.ProgramName = "UNZIP";
  EXPECT_EQ(f.Build("a" + kEnd + Key(kKeyUNP)).Result, kScriptProgramMissing);
  Fixture alt;
  alt.context.AltProgram = "NOPE";
  alt.setup.AltProgramName = "NOPE";
  EXPECT_EQ(alt.Build(Key(kKeyALT)).Result, kScriptProgramMissing);
  EXPECT_EQ(alt.Build(Key(kKeyUNP)).Result, kScriptWritten);
}

// A missing program in a chain that has another program on the search path
// is written by its name, for tavplace to skip; without one, or outside a
// chain, the script fails as before.
TEST(ScriptText, MissingProgramOfAChainIsLeftToTavplace) {
  struct Case {
    std::string line;
    int result;
    std::string written;
  } cases[] = {
      {"tavplace . " + Key(kKeyUNP, 1) + "-x a --or UNARJ x a", kScriptWritten, "tavplace . unzip -x a --or UNARJ x a"},
      {"tavplace . " + Key(kKeyUNP, 1) + "-x a --or NOPE x --or  UNARJ x", kScriptWritten,
       "tavplace . unzip -x a --or NOPE x --or  UNARJ x"},
      {"tavplace . " + Key(kKeyUNP, 1) + "-x a --or NOPE x a", kScriptProgramMissing, ""},
      {Key(kKeyUNP, 1) + "-x a UNARJ", kScriptProgramMissing, ""},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.context.MainProgram = "UNZIP";
    f.setup.ProgramName = "UNZIP";
    ScriptText s = f.Build(c.line);
    ASSERT_EQ(s.Result, c.result) << c.line;
    if (c.result == kScriptWritten) {
      ASSERT_GT(s.Lines.size(), 2u) << c.line;
      EXPECT_EQ(s.Lines[2], c.written) << c.line;
    }
  }
}

TEST(ScriptText, FileDerivedTextsAreQuoted) {
  Fixture f;
  f.setup.TypeFlags = 1;
  SetArchivePath(f.context, "/my dl/50% off.zip");
  f.context.WorkPath = f.context.ArchivePath;
  f.context.PwdArg = "a|b%c";
  f.context.OutArg = "/out dir";
  f.setup.FileMasks = "*.TXT A\"B.DOC";
  ScriptText s = f.Build(Key(kKeyUNP, 1) + "x " + Key(kKeyOFN, 1) + Key(kKeyPWD, 1) + Key(kKeyOUT, 1) + Key(kKeyMSK) +
                         kEnd + Key(kKeyPFD) + Key(kKeyFIL) + Key(kKeyFEX));
  EXPECT_EQ(s.Lines[2], "COPY \"/my dl/50%% off.zip\" /tmp/t/QX$0000B.BAK > NUL");
  EXPECT_EQ(s.Lines[3], "/bin/unarj x \"/my dl/50%% off.zip\" \"a|b%%c\" \"/out dir\" *.TXT \"A\"\"B.DOC\"");
  // Quoted pieces next to each other share one pair of quotes; a piece
  // that needs none follows outside them.
  EXPECT_EQ(s.Lines[4], "\"/my dl/50%% off\".zip");
  EXPECT_EQ(s.Lines[6], "IF NOT EXIST \"/my dl/50%% off.zip\" COPY /tmp/t/QX$0000B.BAK \"/my dl/50%% off.zip\" > NUL");
}

TEST(ScriptText, LongQuotedPathIsWrittenWhole) {
  // A path of 255 characters with a blank and a "%" grows by its quotes
  // and the doubled "%"; cut, it would name another file.
  Fixture f;
  f.setup.TypeFlags = 1;
  std::string path = "/a dir%/" + std::string(255 - 8 - 4, 'n') + ".zip";
  ASSERT_EQ(path.size(), 255u);
  SetArchivePath(f.context, path);
  f.context.WorkPath = f.context.ArchivePath;
  std::string quoted = "\"/a dir%%/" + std::string(255 - 8 - 4, 'n') + ".zip\"";
  ScriptText s = f.Build(Key(kKeyDEL, 1) + Key(kKeyOFN));
  EXPECT_EQ(s.Lines[2], "COPY " + quoted + " /tmp/t/QX$0000B.BAK > NUL");
  EXPECT_EQ(s.Lines[3], "DEL " + quoted);
  EXPECT_EQ(s.Lines[5], "IF NOT EXIST " + quoted + " COPY /tmp/t/QX$0000B.BAK " + quoted + " > NUL");
}

// Which programs a script runs: a failed one is reported under that name.
TEST(ScriptText, TellsWhichProgramsItRuns) {
  struct Case {
    std::string compiled;
    bool main;
    bool alternative;
  } cases[] = {
      {kExample, true, false},
      {Key(kKeyALT, 1) + "t " + Key(kKeyOFN), false, true},
      {Key(kKeyUNP, 1) + "l " + Key(kKeyOFN) + kEnd + Key(kKeyERR, 1) + "1 " + Key(kKeyALT, 1) + "l", true, true},
      {"ECHO nothing to run", false, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    ScriptText s = f.Build(c.compiled);
    EXPECT_EQ(s.RunsMain, c.main) << c.compiled;
    EXPECT_EQ(s.RunsAlternative, c.alternative) << c.compiled;
  }
}

// A CR, LF or Ctrl-Z in any text the writer puts in would end the line
// there (or the file, for Ctrl-Z) and make the rest a command: no script.
TEST(ScriptText, RefusesEveryTextThatWouldEndALine) {
  const std::string line = Key(kKeyUNP, 1) + "x " + Key(kKeyPWD, 1) + Key(kKeyOUT, 1) + Key(kKeyNAM, 1) + Key(kKeyMSK);
  struct Case {
    const char* what;
    std::function<void(Fixture&)> set;
  } cases[] = {
      {"password", [](Fixture& f) { f.context.PwdArg = Text("secret\r"); }},
      {"output path", [](Fixture& f) { f.context.OutArg = Text("out\n/dl/FOO.ARJ"); }},
      {"archive directory", [](Fixture& f) { SetArchivePath(f.context, "/dl/a\nb/FOO.ARJ"); }},
      {"mask", [](Fixture& f) { f.setup.FileMasks = "A.TXT \x1a"; }},
      {"backed-up archive", [](Fixture& f) {
         f.setup.TypeFlags = 1;
         f.context.ScriptBase = "/tmp/t\r/QX$0000B";
       }},
  };
  for (const Case& c : cases) {
    Fixture f;
    c.set(f);
    f.context.WorkPath = f.context.ArchivePath;
    ScriptText s = f.Build(line);
    EXPECT_EQ(s.Result, kScriptLineBreak) << c.what;
    EXPECT_TRUE(s.Lines.empty()) << c.what;
  }
}

}  // namespace
}  // namespace tav
