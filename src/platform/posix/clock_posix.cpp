/*
 * Gives local wall-clock time from one gettimeofday reading, with microseconds cut to hundredths
 * (999999 gives 99) and a leap second held at 59.
 */
#include "platform/clock.h"

#include <sys/time.h>
#include <time.h>

namespace tav {

ClockTime ReadHostClock() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  struct tm local;
  time_t seconds = tv.tv_sec;
  localtime_r(&seconds, &local);
  ClockTime t;
  t.hours = local.tm_hour;
  t.minutes = local.tm_min;
  t.seconds = local.tm_sec > 59 ? 59 : local.tm_sec;
  t.hundredths = static_cast<int>(tv.tv_usec / 10000);
  return t;
}

}  // namespace tav
