/*
 * Gives the time from the function a test has set, or the host's clock while none is set.
 */
#include "platform/clock.h"

namespace tav {
namespace {
std::function<ClockTime()>& TestClock() {
  static std::function<ClockTime()> clock;
  return clock;
}
}  // namespace

void SetClockForTests(std::function<ClockTime()> clock) { TestClock() = std::move(clock); }

ClockTime ReadClock() { return TestClock() ? TestClock()() : ReadHostClock(); }

}  // namespace tav
