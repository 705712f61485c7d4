/*
 * Sets fixed times to check the digits and their leading zeros, then passes nullptr to restore the
 * host's clock, where only the length is predictable.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(ClockTest, TimeStamp8FromTheClock) {
  SetClockForTests([] { return ClockTime{9, 5, 3, 7}; });
  EXPECT_EQ(TimeStamp8().Str(), "09050307");
  SetClockForTests([] { return ClockTime{23, 59, 59, 99}; });
  EXPECT_EQ(TimeStamp8().Str(), "23595999");
  SetClockForTests([] { return ClockTime{0, 0, 0, 0}; });
  EXPECT_EQ(TimeStamp8().Str(), "00000000");
  SetClockForTests(nullptr);
  EXPECT_EQ(TimeStamp8().Length(), 8);
}

}  // namespace
}  // namespace tav
