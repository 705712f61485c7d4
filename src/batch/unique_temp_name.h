// Unique names for scripts and their back-up copies, made from the time of
// day, with the stamp and the batch label that go with them.
#pragma once

#include "text/counted_string.h"

namespace tav {

extern CountedString<64> NameStamp;  // the eight digits the last name was made from
extern CountedString<64> EndLabel;   // "@" + the stamp in hexadecimal

// "QX$" + the stamp in base 32, padded with '0' to five characters. Within
// one run the stamps only increase: when the clock has not moved past the
// last name's stamp, the stamp is that one plus a hundredth. An empty
// NameStamp means no name was made yet.
Text UniqueTempName();

}  // namespace tav
