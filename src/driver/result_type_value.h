// The value a run leaves in RAVARO: the type name in upper case with every
// character outside ResultTypeFilter removed ('Zip-SFX' gives 'ZIPSFX', an
// unidentified file's '???' the empty text, which deletes the variable).
#pragma once

#include "text/char_set.h"
#include "text/counted_string.h"

namespace tav {

// '#', '$', '0' to '9', '@', 'A' to 'Z' and '_'.
CharSet ResultTypeFilter();

Text ResultTypeValue(const Text& typeName);

}  // namespace tav
