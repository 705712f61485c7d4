/*
 * Takes the time from a test's function when one is set, else from the host, and formats it as
 * digits.
 */
#include "platform/clock.h"

#include <cstdint>

#include "text/string_utils.h"

namespace tav {
namespace {
std::function<ClockTime()>& TestClock() {
  static std::function<ClockTime()> clock;
  return clock;
}
}  // namespace

void SetClockForTests(std::function<ClockTime()> clock) { TestClock() = std::move(clock); }

ClockTime ReadClock() { return TestClock() ? TestClock()() : ReadHostClock(); }

Text TimeStamp8() {
  ClockTime t = ReadClock();
  std::int32_t v = ((t.hours * 100 + t.minutes) * 100 + t.seconds) * 100 + t.hundredths;
  // 9:05:03.07 makes 9050307, padded to " 9050307", then "09050307".
  Text r = LongToText(v, 8);
  return TranslateChars(r, " ", "0");
}

}  // namespace tav
