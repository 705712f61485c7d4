// The one expansion routine for the @-variables of compiled texts; each
// family of variables (command templates, identifier descriptions) hands
// it the expansion of its own items.
#pragma once

#include <string>

#include "text/buffer_codecs.h"
#include "text/counted_string.h"

namespace tav {

// The expansion of the variable with list index `index` whose argument
// bytes begin at position p of w; the arguments are taken out of w. Sets
// chosenStar when the whole result is to be "*".
using VariableExpansion = Text (*)(int index, ByteBuffer& w, int p, bool& chosenStar);

// Replaces every variable item of s, left to right, by its expansion and its
// trailing blanks. An expansion is never scanned again. When a chosen text is
// exactly "*" (or the rest is "*"), the result is "*". Keyword pairs pass
// through untouched. A marker without a code byte expands to nothing and
// reads no arguments.
//
// The result is never cut: an expanded template holds paths, and a path cut
// at 255 names another file. A description is cut where it is stored.
std::string ExpandVariableItems(const Text& s, VariableExpansion expand);

}  // namespace tav
