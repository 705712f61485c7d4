/*
 * Reduces a type name to the characters ResultTypeFilter admits.
 */
#include "driver/result_type_value.h"

#include "text/string_utils.h"

namespace tav {

CharSet ResultTypeFilter() {
  CharSet filter;
  filter.AddAll("#$@_");
  filter.AddRange('0', '9');
  filter.AddRange('A', 'Z');
  return filter;
}

Text ResultTypeValue(const Text& typeName) {
  CharSet filter = ResultTypeFilter();
  CharSet outside;
  for (int c = 0; c < 256; ++c)
    if (!filter.Contains(static_cast<unsigned char>(c))) outside.Add(static_cast<unsigned char>(c));
  // Upper case comes first: the filter holds no lower-case letters, so 'arj 2.x' would otherwise
  // leave only '2'.
  return DeleteChars(UpperText(typeName), outside);
}

}  // namespace tav
