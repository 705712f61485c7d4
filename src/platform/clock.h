// The time of day to the hundredth of a second, as DOS reports it.
#pragma once

#include <functional>

#include "text/counted_string.h"

namespace tav {

struct ClockTime {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
};

ClockTime ReadClock();
// The time of day as eight digits, hhmmsshh: the stem of the run's
// temporary names.
Text TimeStamp8();
// The host's own clock, which ReadClock gives unless a test replaced it.
ClockTime ReadHostClock();

// Tests replace the clock; an empty function gives the host's clock back.
void SetClockForTests(std::function<ClockTime()> clock);

}  // namespace tav
