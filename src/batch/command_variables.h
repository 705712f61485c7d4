// The variables of command templates: @CHF @FEX @FIL @PWD @OUT @PFD @OWR
// @MSG, filled in from the run's options and the current archive.
#pragma once

#include <cstdint>

#include "text/buffer_codecs.h"

namespace tav {

// The expansion of the template variable with list index `index`
// (kVarCHF..kVarMSG) whose argument bytes begin at position p of w; the
// arguments are taken out of w. chosenStar is set when @PFD, @OWR or @MSG
// chose the text "*" (the action is then not supported).
Text ExpandCommandVariable(int index, ByteBuffer& w, int p, bool& chosenStar);

// The piece of t for @FEX and @FIL: start and count, each counted back from
// the end of t when its bit in signMode says it was given negative.
Text CutNamePiece(const Text& t, std::int8_t start, std::int8_t count, std::uint8_t signMode);

}  // namespace tav
