#include "platform/name_masks.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tav {
namespace {

// The mask is read the way Windows reads a DOS mask: a "?" may match nothing
// at a dot or at the end (so "A?.ZIP" finds "A.ZIP", as 8.3 names padded with
// blanks did); a "*" before a dot stops at the name's last dot; a dot before
// "?", "*" or the end may match the end of a name without extension.
enum class Token { Literal, Star, StarToLastDot, OneOrNone, DotOrEnd };

struct MaskToken {
  Token kind;
  char ch;
};

std::vector<MaskToken> Tokenize(std::string_view mask) {
  std::vector<MaskToken> tokens;
  for (std::size_t k = 0; k < mask.size(); ++k) {
    char c = mask[k];
    bool atEnd = k + 1 == mask.size();
    char next = atEnd ? '\0' : mask[k + 1];
    if (c == '?') {
      tokens.push_back({Token::OneOrNone, c});
    } else if (c == '*') {
      tokens.push_back({!atEnd && next == '.' ? Token::StarToLastDot : Token::Star, c});
    } else if (c == '.' && (atEnd || next == '?' || next == '*')) {
      tokens.push_back({Token::DotOrEnd, c});
    } else {
      tokens.push_back({Token::Literal, c});
    }
  }
  return tokens;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool MatchesDosMask(std::string_view name, std::string_view mask) {
  if (mask.empty()) return false;
  // The masks of every name, which a search of a whole directory asks for
  // each of its entries.
  if (mask == "*" || mask == "*.*") return true;
  std::vector<MaskToken> tokens = Tokenize(mask);
  const std::size_t n = name.size();
  const std::size_t lastDot = name.rfind('.');
  // reach[i]: the tokens so far can match name[0..i). One row per token
  // keeps the work linear in mask times name, whatever the stars.
  std::vector<char> reach(n + 1, 0), next(n + 1, 0);
  reach[0] = 1;
  for (const MaskToken& t : tokens) {
    std::fill(next.begin(), next.end(), 0);
    for (std::size_t i = 0; i <= n; ++i) {
      if (!reach[i]) continue;
      switch (t.kind) {
        case Token::Literal:
          if (i < n && Lower(name[i]) == Lower(t.ch)) next[i + 1] = 1;
          break;
        case Token::Star:
          for (std::size_t j = i; j <= n; ++j) next[j] = 1;
          break;
        case Token::StarToLastDot:
          next[i] = 1;
          for (std::size_t j = i; j < n && j != lastDot; ++j) next[j + 1] = 1;
          break;
        case Token::OneOrNone:
          if (i < n && name[i] != '.') next[i + 1] = 1;
          else next[i] = 1;
          break;
        case Token::DotOrEnd:
          if (i < n && name[i] == '.') next[i + 1] = 1;
          else if (i == n) next[i] = 1;
          break;
      }
    }
    reach.swap(next);
  }
  return reach[n] != 0;
}

}  // namespace tav
