// Command and test variables in compiled text: "@XXX(arguments)" with up to
// three spaces after the ")" becomes the marker 0xFF, a code byte and the
// argument bytes of its layout (store/compiled_text.h).
#pragma once

#include <string_view>

#include "text/counted_string.h"

namespace tav {

// list is TemplateVariableList (keywords are encoded first) or
// DescriptionVariableList. The empty text when a variable lacks its ")".
Text EncodeVariables(const Text& text, std::string_view list);

// The argument bytes of variable v of list for the text between "(" and
// ")"; empty where the variable has none.
Text VariableArgumentBytes(std::string_view list, int v, const Text& arguments);

}  // namespace tav
