#include "batch/unique_temp_name.h"

#include "platform/clock.h"
#include "text/string_utils.h"

namespace tav {

CountedString<64> NameStamp;
CountedString<64> EndLabel;

namespace {

constexpr std::int32_t kHundredthsPerDay = 24 * 60 * 60 * 100;

// A stamp HHMMSSCC as hundredths of a second since midnight, and back.
std::int32_t StampToHundredths(std::int32_t stamp) {
  std::int32_t seconds = (stamp / 1000000) * 3600 + (stamp / 10000 % 100) * 60 + stamp / 100 % 100;
  return seconds * 100 + stamp % 100;
}

std::int32_t HundredthsToStamp(std::int32_t hundredths) {
  std::int32_t seconds = hundredths / 100;
  return ((seconds / 3600 * 100 + seconds / 60 % 60) * 100 + seconds % 60) * 100 + hundredths % 100;
}

// The clock's stamp, unless it has not moved past the last name of this run
// (the same hundredth, or names were given ahead of it): then one hundredth
// after that name, so that names stay unique and increasing without waiting
// for the clock. Midnight counts as moving on.
std::int32_t NextStamp() {
  std::int32_t now = StampToHundredths(TextToLong(TimeStamp8()));
  if (NameStamp.Empty()) return now;
  std::int32_t last = StampToHundredths(TextToLong(NameStamp));
  std::int32_t ahead = (now - last + kHundredthsPerDay) % kHundredthsPerDay;
  if (ahead == 0 || ahead > kHundredthsPerDay / 2) return (last + 1) % kHundredthsPerDay;
  return now;
}

}  // namespace

Text UniqueTempName() {
  std::int32_t stamp = HundredthsToStamp(NextStamp());
  NameStamp = TranslateChars(LongToText(stamp, 8), " ", "0");
  EndLabel = "@" + LongToHex(stamp);
  Text name = "QX$" + PadLeft(LongToBase32(stamp), 5);
  return TranslateChars(name, " ", "0");
}

}  // namespace tav
