/*
 * Chooses the expansion function for a variable list and leaves the walk over the items to
 * ExpandVariableItems; a list other than TemplateVariableList expands its variables to nothing.
 */
#include "batch/expand_variables.h"

#include "batch/command_variables.h"
#include "store/compiled_text.h"
#include "store/variable_items.h"

namespace tav {
namespace {

Text NoVariable(int, ByteBuffer&, int, bool&) { return Text(); }

VariableExpansion FamilyOf(std::string_view list) {
  if (list == TemplateVariableList) return ExpandCommandVariable;
  return NoVariable;
}

}  // namespace

std::string ExpandVariables(const Text& s, std::string_view list) { return ExpandVariableItems(s, FamilyOf(list)); }

}  // namespace tav
