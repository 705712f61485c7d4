#include "platform/clock.h"

#include <windows.h>

namespace tav {

ClockTime ReadHostClock() {
  SYSTEMTIME local;
  GetLocalTime(&local);
  ClockTime t;
  t.hours = local.wHour;
  t.minutes = local.wMinute;
  t.seconds = local.wSecond > 59 ? 59 : local.wSecond;
  t.hundredths = local.wMilliseconds / 10;
  return t;
}

}  // namespace tav
