#include "store/variable_items.h"

#include <cstring>

#include "store/compiled_text.h"

namespace tav {
namespace {

// A code byte names one of the eight variables with 0 to 3 blanks.
bool IsVariableCode(unsigned char code) { return code >= 1 && code <= ItemCode(7, 3); }

}  // namespace

std::string ExpandVariableItems(const Text& s, VariableExpansion expand) {
  // done: the text up to the search position, expansions included; w: the
  // compiled rest, whose variable arguments are taken from its front. Since
  // an expansion is never scanned again, the two never mix.
  std::string done;
  done.reserve(2 * static_cast<std::size_t>(s.Length()));
  ByteBuffer w = s;
  for (;;) {
    const void* marker = std::memchr(w.Data(), VariableMarker, static_cast<std::size_t>(w.Length()));
    if (marker == nullptr) return done.append(w.View());
    const int p = static_cast<int>(static_cast<const char*>(marker) - w.Data()) + 1;

    bool hasCode = p < w.Length() && IsVariableCode(w.ByteAt(p + 1));
    std::uint8_t code = hasCode ? w.ByteAt(p + 1) : 0;
    done.append(w.View().substr(0, static_cast<std::size_t>(p - 1)));
    w = w.View().substr(static_cast<std::size_t>(p - 1 + (hasCode ? 2 : 1)));
    if (!hasCode) continue;

    bool chosenStar = false;
    Text expansion = expand(ItemIndex(code), w, 1, chosenStar);
    if (chosenStar || (done.empty() && w == "*") || (done == "*" && w.Empty())) return "*";
    done.append(expansion.View());
    done.append(static_cast<std::size_t>(ItemTrailingBlanks(code)), ' ');
  }
}

}  // namespace tav
