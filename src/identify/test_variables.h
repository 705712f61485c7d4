// The variables of identifier descriptions: @POS @CHR @STR @VAL @SHR @CON
// @SKP @CAS, filled in from what the tests matched.
#pragma once

#include "text/buffer_codecs.h"

namespace tav {

// The expansion of the description variable with list index `index`
// (kVarPOS..kVarCAS) whose argument bytes begin at position p of w; the
// arguments are taken out of w. chosenStar is never set by this family.
Text ExpandTestVariable(int index, ByteBuffer& w, int p, bool& chosenStar);

// A compiled identifier description with its variables expanded.
Text ExpandDescription(const Text& description);

}  // namespace tav
