/*
 * Checks the lookup on a table held in memory, then through files in two scratch directories,
 * where the order of the directories matters.
 */
#include "frontend/package_table.h"

#include <gtest/gtest.h>

#include "testing/scratch_directory.h"

namespace tav {
namespace {

TEST(PackageTableTest, Lookups) {
  // The remark is cut off before the words are taken, so "rm;-rf" leaves "rm", which passes as a
  // package name, while "Two words" fails for its third word.
  const std::string table =
      "; the package of each program\r\n"
      "UNZIP       unzip\r\n"
      "  7z\tp7zip-full ; a remark\n"
      "LZIP.LZIP   lzip\n"
      "BAD         rm;-rf\n"
      "WORSE       Two words\n"
      "UPPER       Unzip\n"
      "LONE\n";
  struct Case {
    const char* program;
    const char* package;
  } cases[] = {
      {"UNZIP", "unzip"}, {"unzip", "unzip"}, {"7Z", "p7zip-full"}, {"lzip.lzip", "lzip"},
      {"LZIP", ""},       {"BAD", "rm"},      {"WORSE", ""},         {"UPPER", ""},
      {"LONE", ""},       {"MISSING", ""},    {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PackageNamedIn(table, c.program), c.package) << c.program;
}

TEST(PackageTableTest, TheFirstTableThatNamesTheProgramCounts) {
  tavtest::UnitScratch mine, installed;
  tavtest::WriteFile(installed / "TAV.PKG", "UNZIP unzip\nARJ arj\n");
  EXPECT_EQ(LookUpPackage({mine.path, installed.path}, "ARJ"), "arj");
  // This file names UNZIP but not ARJ, so it now answers for the one while the search for the
  // other still goes on to installed.
  tavtest::WriteFile(mine / "TAV.PKG", "UNZIP my-unzip\n");
  EXPECT_EQ(LookUpPackage({mine.path, installed.path}, "UNZIP"), "my-unzip");
  EXPECT_EQ(LookUpPackage({mine.path, installed.path}, "ARJ"), "arj");
  EXPECT_EQ(LookUpPackage({mine.path, installed.path}, "LHA"), "");
}

}  // namespace
}  // namespace tav
