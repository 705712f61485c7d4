/*
 * Checks CaptureLines against a table of screens and the lines expected from them.
 */
#include "tools/screen_capture.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

// Takes a string_view so that rows written with the s suffix keep their embedded NULs; a plain
// literal would end at the first one.
Text Row(std::string_view bytes) { return Text(bytes); }

TEST(CaptureLines, TrimsAndFoldsEmptyRows) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::vector<Text> rows;
    std::vector<Text> lines;
  };
  const Case cases[] = {
      {"empty screen", {Row("    "), Row(""), Row("    ")}, {}},
      {"rows 5 and 7",
       {Row(""), Row(""), Row(""), Row(""), Row("five  "), Row(""), Row("seven"), Row(""), Row("")},
       {Row("five"), Row(""), Row("seven"), Row("")}},
      {"blanks, NULs and FFh count as empty",
       {Row("a"), Row("\0\0\0"s), Row("\xFF\xFF"), Row(" \0\xFF "s), Row("b")},
       {Row("a"), Row(""), Row("b")}},
      {"trailing NUL and FFh go, inner and leading ones stay",
       {Row("\0x\xFFy \0\xFF"s)},
       {Row("\0x\xFFy"s)}},
      {"last row with text", {Row(""), Row("end")}, {Row("end")}},
  };
  // The what text is printed on a mismatch, to tell which table entry failed.
  for (const Case& c : cases) EXPECT_EQ(CaptureLines(c.rows), c.lines) << c.what;
}

}  // namespace
}  // namespace tav
