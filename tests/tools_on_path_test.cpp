// The one rule for a tool that a test needs: when it is missing, the test
// fails and says which tool and where it comes from.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "testing/program_run.h"

namespace tavtest {
namespace {

TEST(ToolsOnPath, AMissingToolFailsTheTest) {
  bool present = true;
  EXPECT_NONFATAL_FAILURE(present = ToolsOnPath({"sh", "tav-no-such-tool-here"}),
                          "the program tav-no-such-tool-here is not on this machine");
  EXPECT_FALSE(present);
}

TEST(ToolsOnPath, EveryMissingToolIsNamed) {
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    ToolsOnPath({"tav-no-such-first", "sh", "tav-no-such-second"});
  }
  ASSERT_EQ(failures.size(), 2);
  EXPECT_TRUE(failures.GetTestPartResult(0).failed());
  EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("tav-no-such-first"), std::string::npos);
  EXPECT_NE(std::string(failures.GetTestPartResult(1).message()).find("tav-no-such-second"), std::string::npos);
}

}  // namespace
}  // namespace tavtest
