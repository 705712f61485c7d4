// The @-variables of command templates (TemplateVariableList) expanded by
// the one expansion routine of compiled texts; identifier descriptions are
// expanded by the identification's ExpandDescription.
#pragma once

#include <string>
#include <string_view>

#include "text/counted_string.h"

namespace tav {

// Replaces every variable item of s, left to right, by its expansion and its
// trailing blanks. An expansion is never scanned again. When a chosen text is
// exactly "*" (or the rest is "*"), the result is "*". Keyword pairs pass
// through untouched. A marker without a code byte expands to nothing and
// reads no arguments; any other list knows no variable.
//
// The result is never cut: an expanded template holds paths, and a path cut
// at 255 names another file. A description is cut where it is stored.
std::string ExpandVariables(const Text& s, std::string_view list);

}  // namespace tav
