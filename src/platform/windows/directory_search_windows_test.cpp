// Windows paths: drive letters, both separators, shares; names found without
// regard to case in their real spelling, in byte order.
#include <gtest/gtest.h>

#include "platform/directory_search.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "testing/scratch_directory.h"

namespace tav {
namespace {

TEST(WindowsPathParts, DrivesAndBothSeparators) {
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
    bool absolute;
  } cases[] = {
      {"C:X.ZIP", "C:", "X.ZIP", false},
      {"C:\\dl\\a.zip", "C:\\dl\\", "a.zip", true},
      {"dl/sub\\a.zip", "dl/sub\\", "a.zip", false},
      {"\\\\host\\share\\a.zip", "\\\\host\\share\\", "a.zip", true},
      {"\\a.zip", "\\", "a.zip", true},
      {"a.zip", "", "a.zip", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DirectoryPart(c.path), c.directory) << c.path;
    EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
    EXPECT_EQ(IsAbsoluteHostPath(c.path), c.absolute) << c.path;
  }
}

TEST(WindowsDirectorySearch, MasksAttributesAndRealSpelling) {
  tavtest::UnitScratch scratch;
  tavtest::WriteBytes(scratch / "Beta.ZIP", "bb");
  tavtest::WriteBytes(scratch / "alpha.zip", "a");
  tavtest::WriteBytes(scratch / "README", "r");
  tavtest::MakeDirectories(scratch / "Sub.Dir");
  ASSERT_TRUE(SetDosAttributes(scratch / "alpha.zip", kReadOnlyAttribute));

  DirectorySearch search;
  FoundEntry entry;
  std::vector<std::string> names;
  for (bool more = FindFirstEntry(scratch / "*.zip", 0, search, entry); more; more = FindNextEntry(search, entry))
    names.emplace_back(entry.Name.View());
  EXPECT_EQ(names, (std::vector<std::string>{"Beta.ZIP", "alpha.zip"}));  // byte order
  EXPECT_EQ(search.Directory, scratch.path);

  ASSERT_TRUE(FindFirstEntry(scratch / "ALPHA.ZIP", 0, search, entry));
  EXPECT_EQ(entry.Name, "alpha.zip");
  EXPECT_EQ(entry.Attributes & kReadOnlyAttribute, kReadOnlyAttribute);
  EXPECT_EQ(entry.Size, 1);

  // "*." is a name without a dot; directories only with their bit.
  ASSERT_TRUE(FindFirstEntry(scratch / "*.", 0, search, entry));
  EXPECT_EQ(entry.Name, "README");
  EXPECT_FALSE(FindNextEntry(search, entry));
  ASSERT_TRUE(FindFirstEntry(scratch / "sub.*", kDirectoryAttribute, search, entry));
  EXPECT_EQ(entry.Name, "Sub.Dir");
  EXPECT_EQ(entry.Attributes & kDirectoryAttribute, kDirectoryAttribute);
  EXPECT_FALSE(FindFirstEntry(scratch / "sub.*", 0, search, entry));
  EXPECT_EQ(LastDosError(), kDosFileNotFound);

  EXPECT_EQ(ResolveHostPath(scratch / "SUB.DIR\\beta.zip"), scratch / "Sub.Dir\\beta.zip");
  EXPECT_EQ(ResolveHostPath(scratch / "BETA.zip"), scratch / "Beta.ZIP");
  SetDosAttributes(scratch / "alpha.zip", 0);
}

}  // namespace
}  // namespace tav
