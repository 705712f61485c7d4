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
    NameStamp = "";  // the first name of a run
    ScriptedClock clock{{c.at}};
    UseClock(clock);
    EXPECT_EQ(UniqueTempName(), c.name);
    EXPECT_EQ(NameStamp, c.stamp);
    EXPECT_EQ(EndLabel, c.label);
  }
  SetClockForTests(nullptr);
}

// Names made faster than the clock moves stay unique and increasing: the
// stamp goes one hundredth past the last name's, carrying into the seconds,
// minutes, hours and over midnight; a clock that has moved past the last
// name gives its own stamp again.
TEST(UniqueTempName, StampsAdvanceWithoutWaitingForTheClock) {
  struct Case {
    std::vector<ClockTime> clock;  // one reading per call
    std::vector<const char*> stamps;
  } cases[] = {
      {{{12, 34, 56, 78}, {12, 34, 56, 78}, {12, 34, 56, 78}}, {"12345678", "12345679", "12345680"}},
      {{{12, 34, 56, 99}, {12, 34, 56, 99}}, {"12345699", "12345700"}},
      {{{12, 59, 59, 99}, {12, 59, 59, 99}}, {"12595999", "13000000"}},
      {{{23, 59, 59, 99}, {23, 59, 59, 99}, {0, 0, 0, 0}}, {"23595999", "00000000", "00000001"}},
      // the clock caught up with one name but not with the next
      {{{8, 0, 0, 10}, {8, 0, 0, 10}, {8, 0, 0, 10}, {8, 0, 0, 11}}, {"08000010", "08000011", "08000012", "08000013"}},
      {{{8, 0, 0, 10}, {8, 0, 0, 10}, {8, 0, 3, 0}}, {"08000010", "08000011", "08000300"}},
      {{{23, 59, 59, 90}, {0, 0, 0, 5}}, {"23595990", "00000005"}},
  };
  for (const Case& c : cases) {
    NameStamp = "";
    ScriptedClock clock{c.clock};
    UseClock(clock);
    Text previous;
    for (std::size_t i = 0; i < c.stamps.size(); ++i) {
      clock.reads = i;
      Text name = UniqueTempName();
      EXPECT_EQ(NameStamp, c.stamps[i]) << c.stamps[0] << " call " << i;
      EXPECT_NE(name, previous);
      EXPECT_EQ(name.Length(), 8);
      previous = name;
    }
  }
  SetClockForTests(nullptr);
}

TEST(UniqueTempName, TwoCallsInARowDiffer) {
  EXPECT_NE(UniqueTempName(), UniqueTempName());
}

}  // namespace
}  // namespace tav
