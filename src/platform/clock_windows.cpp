/*
 * Gives the local time from GetLocalTime unless a test's function is set.
 */
#include "platform/clock.h"

#include <windows.h>

namespace tav {
namespace {
std::function<ClockTime()>& TestClock() {
  static std::function<ClockTime()> clock;
  return clock;
}
}  // namespace

void SetClockForTests(std::function<ClockTime()> clock) { TestClock() = std::move(clock); }

ClockTime ReadClock() {
  if (TestClock()) return TestClock()();
  SYSTEMTIME local;
  GetLocalTime(&local);
  ClockTime t;
  t.hours = local.wHour;
  t.minutes = local.wMinute;
  // A second of 60 would be given as 59.
  t.seconds = local.wSecond > 59 ? 59 : local.wSecond;
  // Rounds down: 999 milliseconds give 99.
  t.hundredths = local.wMilliseconds / 10;
  return t;
}

}  // namespace tav
