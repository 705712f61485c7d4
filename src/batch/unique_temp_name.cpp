#include "batch/unique_temp_name.h"

#include "text/string_utils.h"

namespace tav {

CountedString<64> NameStamp;
CountedString<64> EndLabel;

Text UniqueTempName() {
  NameStamp = TimeStamp8();
  std::int32_t stamp = TextToLong(NameStamp);
  EndLabel = "@" + LongToHex(stamp);
  // At most one tick of the clock.
  while (TimeStamp8() == NameStamp) {
  }
  Text name = "QX$" + PadLeft(LongToBase32(stamp), 5);
  return TranslateChars(name, " ", "0");
}

}  // namespace tav
