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

}  // namespace
}  // namespace tav
