// The packed DOS date and time, independent of the host.
#include "platform/file_stamp.h"

#include <algorithm>

namespace tav {

DosFileStamp PackDosStamp(DosCalendarTime t) {
  // The year has 7 bits, 0 to 127 from 1980, so years outside are replaced before the shift.
  // 2107-12-31 gives 127 << 9 | 12 << 5 | 31 = 0xFF9F.
  if (t.year < 1980) t = DosCalendarTime{};
  if (t.year > 2107) t = DosCalendarTime{2107, 12, 31, 23, 59, 58};
  DosFileStamp stamp;
  stamp.date = static_cast<std::uint16_t>(((t.year - 1980) << 9) | (std::clamp(t.month, 1, 12) << 5) |
                                          std::clamp(t.day, 1, 31));
  stamp.time = static_cast<std::uint16_t>((std::clamp(t.hours, 0, 23) << 11) |
                                          (std::clamp(t.minutes, 0, 59) << 5) | (std::clamp(t.seconds, 0, 59) / 2));
  return stamp;
}

// Fields are not checked: a date of 0 gives month 0 and day 0, and the seconds can reach 62.
DosCalendarTime UnpackDosStamp(DosFileStamp stamp) {
  DosCalendarTime t;
  t.year = 1980 + (stamp.date >> 9);
  t.month = (stamp.date >> 5) & 0x0F;
  t.day = stamp.date & 0x1F;
  t.hours = stamp.time >> 11;
  t.minutes = (stamp.time >> 5) & 0x3F;
  t.seconds = (stamp.time & 0x1F) * 2;
  return t;
}

}  // namespace tav
