#include "text/string_utils.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>


namespace tav {

Text UpperText(Text s) {
  for (int i = 1; i <= s.Length(); ++i) {
    char c = s.At(i);
    if (c >= 'a' && c <= 'z') s.SetAt(i, static_cast<char>(c - 'a' + 'A'));
  }
  return s;
}

std::string UpperLongText(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

Text DeleteChars(Text s, CharSet set) {
  Text r;
  for (char c : s.View())
    if (!set.Contains(c)) r.Append(c);
  return r;
}

Text TrimLeft(Text s, CharSet set) {
  int start = 0;
  while (start < s.Length() && set.Contains(s.text[start])) ++start;
  return Text(s.View().substr(static_cast<std::size_t>(start)));
}

Text TrimRight(Text s, CharSet set) {
  int end = s.Length();
  while (end > 0 && set.Contains(s.text[end - 1])) --end;
  s.SetLength(end);
  return s;
}

Text TrimText(Text s, CharSet set) { return TrimRight(TrimLeft(s, set), set); }

// The count is the spaces left after reduction plus one, so a space at either end adds an empty
// field: " a" gives 2. A tab separates nothing.
std::int16_t CountWords(Text s, Text& normalized) {
  Text copy;
  for (char c : s.View()) {
    if (c == ' ' && copy.Length() > 0 && copy.At(copy.Length()) == ' ') continue;
    copy.Append(c);
  }
  std::int16_t count = copy.Empty() ? 0 : 1;
  for (char c : copy.View())
    if (c == ' ') ++count;
  normalized = copy;
  return count;
}

std::int16_t CountWords(Text s) {
  Text ignored;
  return CountWords(s, ignored);
}

Text WordAt(Text s, std::int16_t n) {
  Text t;
  std::int16_t c = CountWords(s, t);
  // With n in range, each find in the loop below is sure to meet a space. For "ab  cd" and n = 2,
  // one field and its space go and "cd" is left.
  if (n < 1 || c < n) return Text();
  std::string_view v = t.View();
  for (int i = 1; i < n; ++i) v.remove_prefix(v.find(' ') + 1);
  if (n < c) v = v.substr(0, v.find(' '));
  return Text(v);
}

std::int32_t TextToLong(Text s) {
  std::string t(TrimText(s, BlankSet).View());
  std::size_t i = 0;
  bool negative = false;
  // The sign comes before the "$": "-$10" is -16.
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  int base = 10;
  if (i < t.size() && t[i] == '$') {
    base = 16;
    ++i;
  }
  if (i >= t.size()) return 0;
  std::int64_t value = 0;
  for (; i < t.size(); ++i) {
    char c = t[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else return 0;
    value = value * base + digit;
    // Checked at each digit, so value cannot overflow 64 bits however long the text is. The bound
    // is one above the largest positive result because the sign is applied later and "-2147483648"
    // must pass.
    if (value > 2147483648LL) return 0;
  }
  if (negative) value = -value;
  if (value > 2147483647LL || value < -2147483648LL) return 0;
  return static_cast<std::int32_t>(value);
}

double TextToReal(Text s) {
  std::string t(TrimText(s, BlankSet).View());
  // Only sign, digits, fraction and exponent: strtod alone would also take
  // hexadecimal, "inf" and "nan".
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  // Digits come first: ".5" is not a number of this form.
  std::size_t digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  if (digits == 0) return 0;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return 0;
  }
  if (i != t.size()) return 0;
  // strtod sets errno on a range error but does not clear it on success.
  errno = 0;
  double v = std::strtod(t.c_str(), nullptr);
  // ERANGE can also mean underflow; the isinf test turns only overflow into 0.
  if (errno == ERANGE && std::isinf(v)) return 0;
  return v;
}

Text LongToText(std::int32_t value, std::uint8_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  return Text(digits);
}

Text RealToText(double value, std::uint8_t width, std::uint8_t decimals) {
  char buffer[400];
  // Whole numbers (counts, sizes, most versions) are written here as printf
  // writes them, digits and zeros; the rest go through printf's exact
  // rounding, which costs a file's identification as much as its tests.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
    char* end = buffer + sizeof buffer;
    char* at = end - decimals;
    std::memset(at, '0', decimals);
    if (decimals > 0) *--at = '.';
    auto whole = static_cast<std::uint64_t>(std::fabs(value));
    do {
      *--at = static_cast<char>('0' + whole % 10);
      whole /= 10;
    } while (whole > 0);
    if (std::signbit(value)) *--at = '-';
    while (end - at < width) *--at = ' ';
    return Text(std::string_view(at, static_cast<std::size_t>(end - at)));
  }
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
  return Text(std::string_view(buffer));
}

// The lowest digit comes out first, so each goes in front. Zero and negative values skip the loop
// and give an empty text, not "0".
static Text DigitsOf(std::int32_t value, int base, const char* alphabet) {
  std::string r;
  while (value > 0) {
    r.insert(r.begin(), alphabet[value % base]);
    value /= base;
  }
  return Text(r);
}

Text LongToHex(std::int32_t value) { return DigitsOf(value, 16, "0123456789ABCDEF"); }
Text LongToBase32(std::int32_t value) { return DigitsOf(value, 32, Base32Alphabet); }

Text CharCodesToText(Text s) {
  CharSet keep;
  keep.Add('#');
  keep.AddRange('0', '9');
  keep.Add(':');
  keep.Add(';');
  std::string t;
  for (char c : s.View())
    if (keep.Contains(c)) t += c;
  // The first character kept is dropped as the opening "#", whatever it is, and the "#" added at
  // the end closes the last field: "#13#10" becomes "13#10#". Empty input leaves one empty field,
  // which gives code 0.
  if (!t.empty()) t.erase(0, 1);
  t += '#';
  Text r;
  std::size_t hash;
  while ((hash = t.find('#')) != std::string::npos) {
    Text field(std::string_view(t).substr(0, hash));
    t.erase(0, hash + 1);
    // A field with ":" or ";" in it is no number and gives code 0. Larger codes wrap: 300 becomes
    // 44.
    r.Append(static_cast<char>(TextToLong(field) & 0xFF));
  }
  return r;
}

Text RepeatChar(std::uint8_t n, char ch) { return Text(std::string(n, ch)); }
Text Spaces(std::uint8_t n) { return RepeatChar(n, ' '); }

Text TranslateChars(Text s, Text from, Text to) {
  for (int i = 1; i <= s.Length(); ++i) {
    std::size_t at = from.View().find(s.At(i));
    // A to-list shorter than the position found leaves the character.
    if (at != std::string_view::npos && at < static_cast<std::size_t>(to.Length()))
      s.SetAt(i, to.text[at]);
  }
  return s;
}

Text PadRight(Text s, std::uint8_t width) {
  std::string r(s.View());
  // Fills or cuts, so the result is exactly width characters long.
  r.resize(width, ' ');
  return Text(r);
}

// A text that is too long loses its end, not its start: "abcdef" at width 4 gives "abcd".
Text PadLeft(Text s, std::uint8_t width) {
  std::string r(s.View());
  if (r.size() < width) r.insert(0, width - r.size(), ' ');
  else r.resize(width);
  return Text(r);
}

int PositionOf(Text needle, Text s) {
  // The view's find would report an empty needle at the start, giving 1.
  if (needle.Empty()) return 0;
  std::size_t at = s.View().find(needle.View());
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

Text CopyText(Text s, int position, int count) {
  // substr clips count at the end of the text but throws if it starts beyond that end, so position
  // is checked first.
  if (position < 1 || position > s.Length() || count <= 0) return Text();
  return Text(s.View().substr(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(count)));
}

Text DeleteText(Text s, int position, int count) {
  if (position < 1 || position > s.Length() || count <= 0) return s;
  std::string r(s.View());
  r.erase(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(count));
  return Text(r);
}

}  // namespace tav
