#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "testing/scratch_directory.h"

namespace tav {
namespace {

// Each case: the levels below the scratch directory, the result, and
// whether the whole path is a directory afterwards.
TEST(MakeHostDirectoryPath, MakesWhatIsMissingAndNothingElse) {
  tavtest::UnitScratch scratch;
  const std::string sep(1, kPathSeparator);
  tavtest::MakeDirectories(scratch / ("have" + sep + "deep"));
  tavtest::WriteBytes(scratch / ("have" + sep + "file"), "kept");
  struct Case {
    std::string levels;
    bool made;
  } cases[] = {
      {"have" + sep + "deep", true},
      {"have" + sep + "deep" + sep, true},
      {"have" + sep + "new" + sep + "er", true},
      {"fresh", true},
      {"have" + sep + "file", false},
      {"have" + sep + "file" + sep + "below", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeHostDirectoryPath(scratch / c.levels), c.made) << c.levels;
    EXPECT_EQ(HostDirectoryExists(scratch / c.levels), c.made) << c.levels;
  }
  EXPECT_EQ(tavtest::ReadBytes(scratch / ("have" + sep + "file")), "kept");
}

}  // namespace
}  // namespace tav
