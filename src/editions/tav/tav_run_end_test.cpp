/*
 * Pins the wording of the termination messages, the codes that stay silent, and the size and
 * selected lines of the usage text.
 */
#include "editions/tav/tav_run_end.h"

#include <gtest/gtest.h>

#include "platform/host.h"

namespace tav {
namespace {

TEST(TerminationTest, MessagesAndUsage) {
  const ConfigurationFileNameSet names;  // the default file names
  EXPECT_EQ(TerminationMessage(2, names), ":-( invalid options given.");
  EXPECT_EQ(TerminationMessage(3, names), ":-( no archived files found.");
  EXPECT_EQ(TerminationMessage(4, names), ":-( file TAV.ECR not found or corrupt !");
  EXPECT_EQ(TerminationMessage(7, names), ":-) TAV successful configured.");
  // The last two arguments are the type and identifier counts: 3 and 5 give the smiling line, 0
  // and 0 the sad one.
  EXPECT_EQ(TerminationMessage(9, names, 3, 5), ":-) configuration includes 3 file types and 5 identifiers.");
  EXPECT_EQ(TerminationMessage(9, names, 0, 0), ":-( configuration includes 0 file types and 0 identifiers.");
  EXPECT_EQ(TerminationMessage(77, names), ":-( TAV aborted by user.");
  for (int silent : {0, 1, 63, 42}) EXPECT_TRUE(TerminationMessage(silent, names).Empty()) << silent;
  auto usage = UsageLines();
  // Stops the test on a wrong size, because index 18 is read below.
  ASSERT_EQ(usage.size(), 20u);
  // The expected lines are built with the host's switch character, so they hold on hosts that
  // differ in it.
  const std::string sw(1, kSwitchChar);
  EXPECT_EQ(usage[0], "Usage: TAV <archive> [<archive> ...] [<" + sw + "options> ...] [<files> ...]");
  EXPECT_EQ(usage[2], "Options: after D,S,L,V,R,O,E,X use +/- to show [not] the subversions info");
  EXPECT_EQ(usage[18], "Example: TAV t1.zip " + sw + "x t1.doc");
}

}  // namespace
}  // namespace tav
