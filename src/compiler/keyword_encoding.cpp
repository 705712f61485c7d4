/*
 * Replaces four-character pieces such as #UNP by a marker byte and a code byte. EncodeItems does
 * the scanning and leaves the code to a callback, which appends it and consumes what it has used
 * from the rest. EncodeKeywords supplies that callback for keywords, and HasKeyword uses the same
 * match without encoding, so the two agree on what a keyword is.
 */
#include "compiler/keyword_encoding.h"

#include "store/compiled_text.h"

namespace tav {

std::size_t FindListItem(std::string_view rest, std::string_view list) {
  return list.find(rest.substr(0, 4));
}

int LeadingBlanks(std::string_view rest) {
  int s = 0;
  while (s < 3 && s < static_cast<int>(rest.size()) && rest[static_cast<std::size_t>(s)] == ' ') ++s;
  return s;
}

Text EncodeItems(const Text& text, char introducer, std::string_view list, unsigned char marker,
                 const ItemEncoder& item) {
  std::string_view rest = text.View();
  Text out;
  for (;;) {
    std::size_t at = rest.find(introducer);
    if (at == std::string_view::npos) break;
    std::size_t k = FindListItem(rest.substr(at), list);
    if (k == std::string_view::npos) {
      // The introducer itself is copied too; left in rest, it would be found again without end.
      out += rest.substr(0, at + 1);
      rest.remove_prefix(at + 1);
      continue;
    }
    out += rest.substr(0, at);
    out += static_cast<char>(marker);
    // A piece cut short by the end of the text has fewer than four characters to drop.
    rest.remove_prefix(std::min<std::size_t>(at + 4, rest.size()));
    if (!item(k, rest, out)) return Text();
  }
  out += rest;
  return out;
}

Text EncodeKeywords(const Text& text) {
  constexpr std::size_t kEndItem = 4 * kKeyEND;
  return EncodeItems(text, '#', KeywordList, KeywordMarker, [](std::size_t k, std::string_view& rest, Text& out) {
    // "#END" ends a script line and never takes the spaces after it.
    int blanks = k == kEndItem ? 0 : LeadingBlanks(rest);
    out += static_cast<char>(ItemCode(static_cast<int>(k / 4), blanks));
    rest.remove_prefix(static_cast<std::size_t>(blanks));
    return true;
  });
}

bool HasKeyword(const Text& text) {
  std::string_view v = text.View();
  for (std::size_t at = v.find('#'); at != std::string_view::npos; at = v.find('#', at + 1))
    if (FindListItem(v.substr(at), KeywordList) != std::string_view::npos) return true;
  return false;
}

Text ReplaceAll(const Text& text, const Text& find, const Text& replacement) {
  if (find.Empty()) return text;
  bool restart = replacement.View().find(find.View()) == std::string_view::npos;
  std::string s(text.View());
  std::size_t from = 0;
  for (std::size_t at; (at = s.find(find.View(), from)) != std::string::npos;) {
    s.replace(at, static_cast<std::size_t>(find.Length()), replacement.View());
    if (s.size() > 255) s.resize(255);
    // After the cut to 255 this may lie past the end; find then reports nothing and the loop ends.
    from = restart ? 0 : at + static_cast<std::size_t>(replacement.Length());
  }
  return Text(s);
}

}  // namespace tav
