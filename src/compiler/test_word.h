// One signature test from a TestWord: an optional prefix
// "position,limit,base:" or "position,-base,limit:", then the byte pattern
// as '#' and decimal codes ('?' stands for "#63").
#pragma once

#include "store/configuration_records.h"
#include "text/counted_string.h"

namespace tav {

// The test fields, and the pattern that PatternNumber is to refer to.
struct CompiledTestWord {
  IdentifierTest Test;
  Text Pattern;
};

CompiledTestWord CompileTestWord(const Text& word);

}  // namespace tav
