// Command templates with @-variables in their compiled form, expanded
// against options and a ScriptContext set up by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "batch/answer_files.h"
#include "batch/command_variables.h"
#include "batch/expand_variables.h"
#include "batch/script_context.h"
#include "testing/scratch_directory.h"
#include "store/compiled_text.h"
#include "testing/compiled_items.h"
#include "testing/scratch_directory.h"
#include "text/buffer_codecs.h"

namespace tav {
namespace {

using tavtest::Byte;
using tavtest::Counted;
using tavtest::Key;
using tavtest::Var;

std::string Expand(const std::string& compiled) {
  return ExpandVariables(Text(compiled), TemplateVariableList);
}

TEST(CommandVariables, CuttingNameAndExtension) {
  struct Case { const char* part; int start; int count; int mode; const char* piece; };
  const Case cases[] = {
      {".ZIP", 2, 3, 0, "ZIP"},     {".ZIP", -2, 4, 1, "ZIP"},  {"", 2, 3, 0, ""},
      {"ARCHIVE", 1, -2, 2, "ARCHI"}, {"ARCHIVE", 1, 8, 0, "ARCHIVE"},
      {"ARCHIVE", -9, 3, 1, "RCH"},  // |-9 + 7| = 2
      {"ARCHIVE", 0, 2, 0, "AR"},    // an index below 1 counts as 1
      {"ARCHIVE", 8, 2, 0, ""},      // beyond the end
      {"ARCHIVE", 1, 0, 0, ""},      {"ARCHIVE", 1, -7, 2, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CutNamePiece(c.part, static_cast<std::int8_t>(c.start), static_cast<std::int8_t>(c.count),
                           static_cast<std::uint8_t>(c.mode)),
              c.piece)
        << c.part << " " << c.start << " " << c.count;
}

TEST(CommandVariables, PiecesOfTheArchiveName) {
  SetArchivePath(Script, "/arcs/ARCHIVE.ZIP");
  EXPECT_EQ(Expand("x " + Var(kVarFEX) + Byte(2) + Byte(3) + Byte(0) + "|" + Var(kVarFIL, 1) + Byte(1) +
                   Byte(0xFE) + Byte(2) + "|"),
            "x ZIP|ARCHI |");
  SetArchivePath(Script, "/arcs/my file.zip");
  EXPECT_EQ(Expand(Var(kVarFIL) + Byte(1) + Byte(8) + Byte(0)), "\"my file\"");
}

TEST(CommandVariables, OptionalTexts) {
  Script.Options = RunOptions();
  std::string pwd = "a" + Var(kVarPWD, 2) + Counted("-s" + Key(kKeyPWD)) + "b";
  std::string out = Var(kVarOUT) + Counted("-d " + Key(kKeyOUT));
  EXPECT_EQ(Expand(pwd), "a  b");  // nothing, but the two blanks stay
  EXPECT_EQ(Expand(out), "");
  Script.Options.Password = "secret";
  Script.Options.OutputPath = "/o";
  EXPECT_EQ(Expand(pwd), "a-s" + Key(kKeyPWD) + "  b");  // the keyword is left for the script writer
  EXPECT_EQ(Expand(out), "-d " + Key(kKeyOUT));
}

TEST(CommandVariables, ChoicesByFlag) {
  Script.Options = RunOptions();
  std::string owr = Var(kVarOWR, 1) + Counted("-o") + Counted("-n") + "x";
  EXPECT_EQ(Expand(owr), "-n x");
  Script.Options.ReplaceFlag = 1;
  EXPECT_EQ(Expand(owr), "-o x");

  std::string pfd = Var(kVarPFD) + Counted("-d") + Counted("");
  EXPECT_EQ(Expand(pfd), "");
  Script.Options.UsePathsFlag = 1;
  EXPECT_EQ(Expand(pfd), "-d");

  // A chosen "*" makes the whole template "*"; an unchosen one does nothing.
  std::string msg = "u " + Var(kVarMSG) + Counted("*") + Counted("-q") + Key(kKeyOFN);
  Script.Options.QuieterFlag = 0;
  EXPECT_EQ(Expand(msg), "u -q" + Key(kKeyOFN));
  Script.Options.QuieterFlag = 1;
  EXPECT_EQ(Expand(msg), "*");
  EXPECT_EQ(Expand(msg + Var(kVarOWR) + Counted("a") + Counted("b")), "*");
}

TEST(CommandVariables, TextsPassThroughUnscanned) {
  Script.Options = RunOptions();
  EXPECT_EQ(Expand("plain " + Key(kKeyUNP) + " text"), "plain " + Key(kKeyUNP) + " text");
  // A chosen text holding 0xFF and a code byte is inserted as text.
  std::string tricky = Var(kVarOWR) + Counted("") + Counted("\xFF" + Byte(ItemCode(kVarFIL, 0))) + "!";
  EXPECT_EQ(Expand(tricky), "\xFF" + Byte(ItemCode(kVarFIL, 0)) + "!");
}

TEST(CommandVariables, ResultIsNeverCut) {
  Script.Options = RunOptions();
  std::string text(200, 'x');
  std::string compiled = Var(kVarOWR) + Counted("") + Counted(text) + std::string(40, 'y');
  std::string result = Expand(compiled);
  EXPECT_EQ(result.size(), 240u);
  // A long archive name pushes the rest past 255: cut there, the end of the
  // line would become another file name. Every piece stays, and the
  // variables behind the 255th character are still expanded.
  SetArchivePath(Script, "/d/" + std::string(200, 'n') + ".zip");
  std::string fil = Var(kVarFIL) + Byte(1) + Byte(127) + Byte(0);
  std::string fex = Var(kVarFEX) + Byte(2) + Byte(3) + Byte(0);
  result = Expand(std::string(100, 'a') + fil + " > " + fil + "." + fex + " tail");
  EXPECT_EQ(result, std::string(100, 'a') + std::string(127, 'n') + " > " + std::string(127, 'n') + ".zip tail");
  // A chosen "*" still makes the whole template "*", wherever it stands.
  EXPECT_EQ(Expand(std::string(200, 'a') + fil + Var(kVarMSG) + Counted("") + Counted("*")), "*");
}

TEST(CommandVariables, AnswerFileRedirection) {
  tavtest::ScratchDirectory scratch;
  const std::string& dir = scratch.path;
  AnswerBase = dir + "/TAV@TAV@";
  std::string chf = Var(kVarCHF, 1) + Byte(89) + Byte(3) + Byte(0) + Byte(0) + "x";
  EXPECT_EQ(Expand(chf), " < " + std::string(dir) + "/TAV@TAV@.89 x");
  auto content = [&] {
    std::ifstream in(std::string(dir) + "/TAV@TAV@.89", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  EXPECT_EQ(content(), "Y\r\nY\r\nY\r\n");
  // A second use keeps the file; a negative count rewrites it.
  std::string again = Var(kVarCHF) + Byte(89) + Byte(5) + Byte(0) + Byte(0);
  Expand(again);
  EXPECT_EQ(content(), "Y\r\nY\r\nY\r\n");
  Expand(Var(kVarCHF) + Byte(89) + Byte(0xFF) + Byte(0xFF) + Byte(1));  // -1 line, no line ends
  EXPECT_EQ(content(), "Y");
  DeleteAnswerFiles();
}

}  // namespace
}  // namespace tav
