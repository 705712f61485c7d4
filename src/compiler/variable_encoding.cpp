/*
 * Turns variables written as "@XXX(arguments)" into their compiled bytes. EncodeVariables cuts out
 * the argument text and passes it to VariableArgumentBytes, which splits it into an Arguments
 * object. TemplateValues or DescriptionValues then fills in defaults and gives a list of values,
 * and SerializeFields writes these in the form the variable's layout asks for. Values and layout
 * fields are matched by position alone, so a change to one needs the same change to the other.
 */
#include "compiler/variable_encoding.h"

#include <cstdlib>
#include <limits>
#include <vector>

#include "compiler/keyword_encoding.h"
#include "store/compiled_text.h"
#include "text/buffer_codecs.h"
#include "text/string_utils.h"

namespace tav {
namespace {

// Arguments after the 32nd are dropped. The array has one slot more because words are numbered
// from 1.
inline constexpr int kMaxArguments = 32;

// A real as a single. Beyond the single range the value is the infinity of
// its sign, as IEEE rounding gives it; a plain cast would be undefined.
float ToSingle(double value) {
  if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (value < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

// The arguments as typed: commas and spaces separate them, several in a row
// count as one, an underscore stands for a space.
struct Arguments {
  Text words[kMaxArguments + 1];
  int count = 0;

  explicit Arguments(const Text& text) {
    Text normalized;
    count = CountWords(TranslateChars(text, ",", " "), normalized);
    if (count > kMaxArguments) count = kMaxArguments;
    // Underscores are replaced only after the split, so "a_b" stays one argument and becomes "a
    // b".
    for (int i = 1; i <= count; ++i) words[i] = TranslateChars(WordAt(normalized, static_cast<std::int16_t>(i)), "_", " ");
  }
  bool Present(int i) const { return i >= 1 && i <= count && !words[i].Empty(); }
  std::int32_t Number(int i, std::int32_t fallback) const { return Present(i) ? TextToLong(words[i]) : fallback; }
  float Real(int i, float fallback) const { return Present(i) ? ToSingle(TextToReal(words[i])) : fallback; }
  Text Words(int i, const Text& fallback) const { return Present(i) ? words[i] : fallback; }
};

// Takes the low byte as a signed number: 200 becomes -56.
std::int8_t Signed8(std::int32_t v) { return static_cast<std::int8_t>(v & 0xFF); }

// One value per field of the layout; a field takes the part it needs.
struct FieldValue {
  std::int32_t number = 0;
  float real = 0;
  Text text;
};

Text Counted(const Text& text) {
  Text r;
  r += static_cast<char>(text.Length());
  r += text;
  return r;
}

// Stops at the End field or when the values run out, so an empty value list gives no bytes at all.
// Numbers are cut to the width of their field here.
Text SerializeFields(const VariableLayout& layout, const std::vector<FieldValue>& values) {
  Text bytes;
  std::size_t next = 0;
  for (ArgumentField field : layout.Fields) {
    if (field == ArgumentField::End || next >= values.size()) break;
    const FieldValue& v = values[next++];
    switch (field) {
      case ArgumentField::Byte:
      case ArgumentField::SignBits: bytes += static_cast<char>(v.number & 0xFF); break;
      case ArgumentField::Word: bytes += WordBytes(static_cast<std::int16_t>(v.number & 0xFFFF)); break;
      case ArgumentField::Long: bytes += LongBytes(v.number); break;
      case ArgumentField::Single: bytes += SingleBytes(v.real); break;
      case ArgumentField::Counted:
      case ArgumentField::CasePairs: bytes += v.text; break;  // already laid out
      case ArgumentField::End: break;
    }
  }
  return bytes;
}

FieldValue Number(std::int32_t n) { return FieldValue{n, 0, Text()}; }
FieldValue Real(float r) { return FieldValue{0, r, Text()}; }
FieldValue Words(const Text& t) { return FieldValue{0, 0, Counted(t)}; }

// The default of "@PWD" and "@OUT" is their keyword, as a keyword item.
Text KeywordItem(int keyword) {
  Text r;
  r += static_cast<char>(KeywordMarker);
  r += static_cast<char>(ItemCode(keyword, 0));
  return r;
}

std::vector<FieldValue> TemplateValues(int v, const Arguments& a) {
  switch (v) {
    case kVarCHF: return {Number(a.Number(1, 0)), Number(a.Number(2, 1)), Number(a.Number(3, 0))};
    case kVarFEX:
    case kVarFIL: {
      // The signs go into a value of their own, bit 0 for the first argument and bit 1 for the
      // second: "-1,-8" gives 3. They are judged on the low byte.
      std::int32_t a1 = a.Number(1, 1), a2 = a.Number(2, v == kVarFEX ? 4 : 8);
      int sign = (Signed8(a1) < 0 ? 1 : 0) | (Signed8(a2) < 0 ? 2 : 0);
      return {Number(a1), Number(a2), Number(sign)};
    }
    case kVarPWD: return {Words(a.Words(1, KeywordItem(kKeyPWD)))};
    case kVarOUT: return {Words(a.Words(1, KeywordItem(kKeyOUT)))};
    // Two texts are offered, and the layout decides how many of them are written.
    default: return {Words(a.Words(1, Text())), Words(a.Words(2, Text()))};
  }
}

std::vector<FieldValue> DescriptionValues(int v, const Arguments& a) {
  switch (v) {
    case kVarPOS: return {Number(a.Number(1, 0))};
    case kVarCHR: return {Number(a.Number(1, 64))};
    case kVarSTR:
    case kVarSHR: {
      std::int32_t a2 = a.Number(2, 1);
      // A missing third argument follows the second if that is positive, and is 64 otherwise:
      // "1,5" gives 1, 5, 5 and "1,-3" gives 1, -3, 64. A negative third argument loses its sign
      // below.
      std::int32_t a3 = a.Number(3, Signed8(a2) > 0 ? Signed8(a2) : 64);
      return {Number(a.Number(1, 1)), Number(a2), Number(std::abs(static_cast<int>(Signed8(a3))))};
    }
    case kVarVAL:
      return {Number(a.Number(1, 1)), Number(a.Number(2, 0)), Number(a.Number(3, 0)),
              Number(a.Number(4, 0)), Real(a.Real(5, 0)),     Real(a.Real(6, 1))};
    case kVarCON:
      return {Number(a.Number(1, 1)), Number(a.Number(2, 0)), Number(a.Number(3, 0)),
              Real(a.Real(4, 0)),     Words(a.Words(5, Text())), Words(a.Words(6, Text()))};
    case kVarCAS: {
      int n = a.count;
      // Two leading numbers and one pair are the least that is accepted; with fewer arguments no
      // bytes are written and the marker stands alone.
      if (n < 4) return {};
      // With 7 arguments there are (7 - 2) / 2 = 2 pairs, from arguments 3 and 4 and from 5 and 6.
      // The seventh is left over and becomes the closing text, which is empty when the number of
      // arguments is even.
      int pairs = (n - 2) / 2;
      FieldValue rest;
      rest.text += static_cast<char>(pairs);
      for (int j = 1; j <= pairs; ++j) {
        rest.text += SingleBytes(a.Real(2 * j + 1, 0));
        rest.text += Counted(a.Words(2 * j + 2, Text()));
      }
      rest.text += Counted((n - 2) % 2 == 1 ? a.Words(n, Text()) : Text());
      return {Number(a.Number(1, 1)), Number(a.Number(2, 0)), rest};
    }
    default: return {};  // "@SKP"
  }
}

}  // namespace

// The variable number v indexes the layout table unchecked, so it must belong to the given list.
Text VariableArgumentBytes(std::string_view list, int v, const Text& arguments) {
  Arguments a(arguments);
  if (list == TemplateVariableList) return SerializeFields(TemplateVariableLayouts[v], TemplateValues(v, a));
  return SerializeFields(DescriptionVariableLayouts[v], DescriptionValues(v, a));
}

Text EncodeVariables(const Text& text, std::string_view list) {
  // Keywords must be encoded before the arguments are cut out, so that those inside the
  // parentheses are stored in encoded form too.
  Text source = list == TemplateVariableList ? EncodeKeywords(text) : text;
  return EncodeItems(source, '@', list, VariableMarker, [list](std::size_t k, std::string_view& rest, Text& out) {
    if (!rest.empty() && rest.front() == '(') rest.remove_prefix(1);
    // The first ")" ends the arguments, so an argument cannot contain one.
    std::size_t close = rest.find(')');
    if (close == std::string_view::npos) return false;
    Text arguments(rest.substr(0, close));
    rest.remove_prefix(close + 1);
    // The blanks leave the remaining text here; their number survives only in the code byte.
    int blanks = LeadingBlanks(rest);
    rest.remove_prefix(static_cast<std::size_t>(blanks));
    Text bytes = VariableArgumentBytes(list, static_cast<int>(k / 4), arguments);
    // Without argument bytes the marker stands alone, without a code byte.
    if (!bytes.Empty()) {
      out += static_cast<char>(ItemCode(static_cast<int>(k / 4), blanks));
      out += bytes;
    }
    return true;
  });
}

}  // namespace tav
