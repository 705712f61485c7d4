// RunBatchAction with a stand-in for the command interpreter that keeps a
// copy of the script it is asked to call and the arguments it got.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "batch/answer_files.h"
#include "batch/run_batch_action.h"
#include "batch/unique_temp_name.h"
#include "run/run_options.h"
#include "identify/identification.h"
#include "platform/dos_shell.h"
#include "platform/file_attributes.h"
#include "process/program_runner.h"
#include "store/compiled_configuration.h"
#include "store/compiled_text.h"
#include "testing/compiled_items.h"
#include "store/string_store.h"
#include "testing/scratch_directory.h"

namespace tav {
namespace {

using tavtest::Key;

struct Action {
  tavtest::UnitScratch dir;
  std::string archive;
  Identification file;  // the identified archive
  RunOptions options;
  LoadedConfiguration loaded;  // its string store alone

  Action() {
    loaded.StringsHandle = CreateStringStore(Text(dir / "T.ECS"), Text(kStoreTitle));
    options.FileMasks = "*";
    mkdir((dir / "bin").c_str(), 0755);
    Executable("bin/unzip", "#!/bin/sh\nexit 0\n");
    // The interpreter keeps the script it is to call: it gets "/c" and
    // "call SCRIPT".
    Executable("interpreter", "#!/bin/sh\necho \"$@\" > " + (dir / "args") + "\ncp \"${2#call }\" " +
                                  (dir / "seen") + "\n");
    CommandInterpreter = (dir / "interpreter");
    SearchPath = (dir / "bin");
    TempDir = dir.path;
    AnswerBase = dir.path + "TAV@TAV@";
    archive = (dir / "a.zip");
    tavtest::WriteBytes(archive, "PK");
    file.CurrentFilePath = archive;
    file.CurrentFileRecord.Attributes = 0x20;
    file.CurrentType.ProgramNumber = String("UNZIP");
    file.CurrentType.AltProgramNumber = String("");
    file.CurrentType.ExtensionNumber = String(".ZIP");
    // Each action starts as "*", which counts as not supported, until Template gives it a text.
    for (auto& t : file.CurrentType.TemplateNumbers) t = String("*");
  }
  ~Action() {
    SaveStringStore(loaded.StringsHandle, 0, 0);
    // The 4DOS switch is process-wide: left on, it would change the script's name and lines in
    // later tests.
    Set4DosForTests(false);
  }
  void Executable(const std::string& name, const std::string& text) {
    tavtest::WriteBytes((dir / name), text);
    chmod((dir / name).c_str(), 0755);
  }
  std::int16_t String(const std::string& s) { return AddString(loaded.StringsHandle, Text(s), true); }
  void Template(std::uint8_t action, const std::string& compiled) {
    file.CurrentType.TemplateNumbers[action] = String(compiled);
  }
  std::int16_t Run(std::uint8_t action) { return RunBatchAction(action, file, options, loaded); }
  // The script itself is deleted after the run, so its text is read from the interpreter's copy. A
  // second run overwrites that copy.
  std::string Seen() { return tavtest::ReadBytes((dir / "seen")); }
  // The interpreter writes "args" as its first step, so the file shows that it was started. It
  // stays until removed, also across runs of one fixture.
  bool Ran() { return tavtest::Exists((dir / "args")); }
  // The names the run left in TempDir besides the fixture's own.
  std::vector<std::string> Left() {
    std::vector<std::string> names;
    // Script names begin with "QX$"; the prefix test passes over the fixture's own files, such as
    // a.zip and T.ECS.
    for (const std::string& n : tavtest::NamesIn(dir.path))
      if (n.rfind("QX$", 0) == 0) names.push_back(n);
    return names;
  }
};

TEST(RunBatchAction, WritesRunsAndDeletesTheScript) {
  Action a;
  // The 1 asks for one blank after the program, so the line reads "bin/unzip -l" and then the
  // archive, each with its full path.
  a.Template(kActionList, Key(kKeyUNP, 1) + "-l " + Key(kKeyOFN));
  EXPECT_EQ(a.Run(kActionList), kActionDone);
  std::string script = TempDir + "QX$";
  std::string args = tavtest::ReadBytes((a.dir / "args"));
  // Only the beginning is compared, since what follows "QX$" differs from run to run.
  EXPECT_EQ(args.rfind("/c call " + script, 0), 0u) << args;
  EXPECT_EQ(args.substr(args.size() - 5), ".BAT\n");
  // The whole text is compared, unquoted, so this holds only while the scratch path needs no
  // quotes. "ECHO." is there because QuieterFlag is not set.
  EXPECT_EQ(a.Seen(), "@ECHO OFF\r\nBREAK OFF\r\n" + (a.dir / "bin/unzip") + " -l " + a.archive + "\r\n:" +
                          std::string(EndLabel.View()) + "\r\nECHO.\r\n");
  EXPECT_TRUE(a.Left().empty());
}

TEST(RunBatchAction, FourDosScriptName) {
  Action a;
  Set4DosForTests(true);
  a.Template(kActionTest, Key(kKeyUNP) + " -t");
  EXPECT_EQ(a.Run(kActionTest), kActionDone);
  std::string args = tavtest::ReadBytes((a.dir / "args"));
  EXPECT_EQ(args.substr(args.size() - 5), ".BTM\n");
  EXPECT_NE(a.Seen().find("\r\nSWAPPING OFF\r\n"), std::string::npos);
  EXPECT_TRUE(a.Left().empty());
}

TEST(RunBatchAction, NotSupported) {
  Action a;
  a.Template(kActionView, "");
  // @MSG(*,) before #UNP: "*" when QuieterFlag is set.
  std::string msg{static_cast<char>(VariableMarker), static_cast<char>(ItemCode(kVarMSG, 0)), 1, '*', 0};
  // Once chosen, the "*" makes the whole action unsupported, although "u" and #UNP stand beside
  // it.
  a.Template(kActionList, "u" + msg + Key(kKeyUNP));
  EXPECT_EQ(a.Run(kActionTest), kActionNotSupported);  // "*"
  EXPECT_EQ(a.Run(kActionView), kActionNotSupported);  // empty
  EXPECT_EQ(a.Run(kActionList), kActionDone);          // @MSG's "*" is not chosen
  // Removes the trace of the successful run above, so that Ran() below speaks for the last call
  // alone.
  std::remove((a.dir / "args").c_str());
  a.options.QuieterFlag = 1;
  EXPECT_EQ(a.Run(kActionList), kActionNotSupported);  // now it is
  EXPECT_FALSE(a.Ran());
  EXPECT_TRUE(a.Left().empty());
}

// The program is reported by its bare name, whatever directory the
// configuration gave it.
TEST(RunBatchAction, MissingProgramDeletesTheBegunScript) {
  for (const char* program : {"NOSUCH", "/somewhere/else/NOSUCH"}) {
    Action a;
    a.file.CurrentType.ProgramNumber = a.String(program);
    // #END splits this into two lines: "x" is already expanded when the lookup for the second line
    // fails, and still nothing of the script may remain.
    a.Template(kActionExtract, "x" + Key(kKeyEND) + Key(kKeyUNP));
    EXPECT_EQ(a.Run(kActionExtract), kActionProgramMissing) << program;
    EXPECT_EQ(ProgramLookupResult, "NOSUCH") << program;
    EXPECT_FALSE(a.Ran()) << program;
    EXPECT_TRUE(a.Left().empty()) << program;
  }
}

TEST(RunBatchAction, TwoArchivesGetDifferentNamesAndLabels) {
  Action a;
  // Writes "ECHO", the script's base name and "goto" with the end label on one line, so one script
  // shows both values that must change between runs.
  a.Template(kActionList, Key(kKeyWRT, 1) + Key(kKeyDUM, 1) + Key(kKeyBRK));
  a.Run(kActionList);
  std::string first = a.Seen();
  a.Run(kActionList);
  std::string second = a.Seen();
  EXPECT_NE(first, second);
  // Takes what stands between "\r\n:" (3 characters, hence the + 3) and the closing "\r\nECHO.".
  // The template's own line starts with "ECHO" and a blank, so it is not mistaken for the end.
  auto label = [](const std::string& s) { return s.substr(s.find("\r\n:") + 3, s.find("\r\nECHO.") - s.find("\r\n:") - 3); };
  EXPECT_NE(label(first), label(second));
  EXPECT_NE(first.find("goto " + label(first)), std::string::npos);
}

TEST(RunBatchAction, OutputPathAndPasswordFromTheOptions) {
  Action a;
  // The literal brackets make an empty value visible and keep the two quoted texts apart; directly
  // adjoining ones would be joined into one pair of quotes.
  a.Template(kActionList, Key(kKeyWRT, 1) + "[" + Key(kKeyOUT) + "][" + Key(kKeyPWD) + "]");
  EXPECT_EQ(a.Run(kActionList), kActionDone);
  // An empty OutputPath gives ".", while an empty password gives nothing, not even quotes.
  EXPECT_NE(a.Seen().find("\r\nECHO [.][]\r\n"), std::string::npos) << a.Seen();
  a.options.OutputPath = "/o d";
  a.options.Password = "p|w";
  EXPECT_EQ(a.Run(kActionList), kActionDone);
  EXPECT_NE(a.Seen().find("\r\nECHO [\"/o d\"][\"p|w\"]\r\n"), std::string::npos) << a.Seen();
}

TEST(RunBatchAction, AttributesPutBack) {
  Action a;
  a.Template(kActionList, Key(kKeyUNP));
  // The file on disk is writable and only the record says 0x21 (0x20 with the read-only bit 0x01),
  // so the bit found after the run must come from the record.
  a.file.CurrentFileRecord.Attributes = 0x21;  // read-only when it was found
  EXPECT_EQ(a.Run(kActionList), kActionDone);
  EXPECT_EQ(GetDosAttributes(a.archive) & 0x01, 0x01);
  chmod(a.archive.c_str(), 0644);
}

}  // namespace
}  // namespace tav
