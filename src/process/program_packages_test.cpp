#include "process/program_packages.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(ProgramPackages, FindsTheProgramsPackage) {
  const std::string_view table =
      "; programs and their packages\n"
      "UNZIP unzip   ; Info-ZIP\r\n"
      "\n"
      "   7Z\tp7zip-full\n"
      "LHASA lhasa\n"
      "EVIL rm -rf /\n"
      "SHOUT Unzip\n"
      "LONE\n"
      "; MSEXPAND mscompress\n";
  struct Case {
    const char* program;
    const char* package;
  } cases[] = {
      {"UNZIP", "unzip"},        // remark after the line
      {"unzip", "unzip"},        // any case
      {"7z", "p7zip-full"},      // blanks and a tab between the words
      {"LHASA", "lhasa"},
      {"LHA", ""},               // only whole names
      {"EVIL", ""},              // more than one word: no command is shown
      {"SHOUT", ""},             // not a Debian package name
      {"LONE", ""},
      {"MSEXPAND", ""},          // remarked out
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PackageInTable(table, c.program), c.package) << c.program;
}

// On Windows the table says where to get a program: the whole rest of its
// line, without the remark and the blanks around it.
TEST(ProgramPackages, WhereToGetIsTheRestOfTheLine) {
  const std::string_view table =
      "7Z   https://www.7-zip.org/download.html  ; 7-Zip for Windows\r\n"
      "TAVPLACE the TAV directory\n"
      "LONE\n";
  struct Case {
    const char* program;
    const char* where;
  } cases[] = {
      {"7z", "https://www.7-zip.org/download.html"},
      {"TAVPLACE", "the TAV directory"},
      {"LONE", ""},
      {"UNZIP", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WhereToGetInTable(table, c.program), c.where) << c.program;
}

}  // namespace
}  // namespace tav
