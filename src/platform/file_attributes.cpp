// The host-independent part of the attributes: packing a DOS time.
#include "platform/file_attributes.h"

namespace tav {

std::uint32_t PackDosTime(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1980) return PackDosTime(1980, 1, 1, 0, 0, 0);
  if (year > 2107) return PackDosTime(2107, 12, 31, 23, 59, 58);
  std::uint32_t date = static_cast<std::uint32_t>(((year - 1980) << 9) | (month << 5) | day);
  std::uint32_t time = static_cast<std::uint32_t>((hour << 11) | (minute << 5) | (second / 2));
  return (date << 16) | time;
}

}  // namespace tav
