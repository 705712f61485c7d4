#include "batch/unique_temp_name.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace tav {
namespace {

// A clock that reads each time of the list in turn, then stays at the last.
struct ScriptedClock {
  std::vector<ClockTime> times;
  std::size_t reads = 0;
};

void UseClock(ScriptedClock& clock) {
  SetClockForTests([&clock] {
    ClockTime t = clock.times[std::min(clock.reads, clock.times.size() - 1)];
    ++clock.reads;
    return t;
  });
}

TEST(UniqueTempName, NamesAndLabelsAtGivenTimes) {
  struct Case {
    ClockTime at;
    const char* stamp;
    const char* name;
    const char* label;
  } cases[] = {
      {{12, 34, 56, 78}, "12345678", "QX$3TTJ4", "@BC614E"},
      {{0, 0, 0, 1}, "00000001", "QX$0000B", "@1"},
      {{0, 0, 0, 0}, "00000000", "QX$00000", "@"},
      {{23, 59, 59, 99}, "23595999", "QX$SN0YZ", "@1680BDF"},
  };
  for (const Case& c : cases) {
    ScriptedClock clock{{c.at, c.at, c.at, {c.at.hours, c.at.minutes, c.at.seconds, (c.at.hundredths + 1) % 100}}};
    UseClock(clock);
    EXPECT_EQ(UniqueTempName(), c.name);
    EXPECT_EQ(NameStamp, c.stamp);
    EXPECT_EQ(EndLabel, c.label);
    // It waited until the clock moved on.
    EXPECT_EQ(clock.reads, 4u);
  }
  SetClockForTests(nullptr);
}

TEST(UniqueTempName, TwoCallsInARowDiffer) {
  EXPECT_NE(UniqueTempName(), UniqueTempName());
}

}  // namespace
}  // namespace tav
