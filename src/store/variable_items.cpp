#include "store/variable_items.h"

#include <algorithm>
#include <string>

#include "store/compiled_text.h"

namespace tav {
namespace {

// A code byte names one of the eight variables with 0 to 3 blanks.
bool IsVariableCode(unsigned char code) { return code >= 1 && code <= ItemCode(7, 3); }

}  // namespace

Text ExpandVariableItems(Text s, VariableExpansion expand) {
  ByteBuffer w = s;
  int q = 1;
  for (;;) {
    int p = 0;
    for (int i = q; i <= w.Length(); ++i)
      if (w.ByteAt(i) == VariableMarker) {
        p = i;
        break;
      }
    if (p == 0) return w;

    std::string rest(w.View());
    bool hasCode = p < w.Length() && IsVariableCode(w.ByteAt(p + 1));
    std::uint8_t code = hasCode ? w.ByteAt(p + 1) : 0;
    rest.erase(static_cast<std::size_t>(p - 1), hasCode ? 2 : 1);
    w = rest;
    if (!hasCode) {
      q = p;
      continue;
    }

    bool chosenStar = false;
    Text expansion = expand(ItemIndex(code), w, p, chosenStar);
    if (chosenStar) w = "*";
    if (w == "*") return w;

    std::string inserted(expansion.View());
    inserted.append(static_cast<std::size_t>(ItemTrailingBlanks(code)), ' ');
    rest.assign(w.View());
    rest.insert(static_cast<std::size_t>(p - 1), inserted);
    w = rest;  // what passes 255 is lost
    q = std::min<int>(p + static_cast<int>(inserted.size()), w.Length() + 1);
  }
}

}  // namespace tav
