// The compiled-text encoding shared by the compiler and the interpreters:
// the keyword and variable lists whose order gives the codes, and the two
// markers. Keyword item: 0x7F, code = 1 + 4*i + trailing blanks.
// Variable item: 0xFF, code = 1 + 4*v + trailing blanks, argument bytes.
#pragma once

#include <cstdint>
#include <string_view>

namespace tav {

inline constexpr unsigned char KeywordMarker = 0x7F;
inline constexpr unsigned char VariableMarker = 0xFF;

// The thirty-six script keywords, one after the other (144 characters).
inline constexpr std::string_view KeywordList =
    "#CLS#OFN#CAP#UNP#DUM#EXT#NAM#TIM#FIL#FEX#PFD#MSK#LST#DRV#YES#ALL#NOT#RET"
    "#KEY#TMP#NUL#IEX#NEX#ERR#WRT#DUP#DEL#NER#JMP#PIP#BRK#SKP#ALT#PWD#OUT#END";

enum ScriptKeywordIndex : int {
  kKeyCLS, kKeyOFN, kKeyCAP, kKeyUNP, kKeyDUM, kKeyEXT, kKeyNAM, kKeyTIM, kKeyFIL,
  kKeyFEX, kKeyPFD, kKeyMSK, kKeyLST, kKeyDRV, kKeyYES, kKeyALL, kKeyNOT, kKeyRET,
  kKeyKEY, kKeyTMP, kKeyNUL, kKeyIEX, kKeyNEX, kKeyERR, kKeyWRT, kKeyDUP, kKeyDEL,
  kKeyNER, kKeyJMP, kKeyPIP, kKeyBRK, kKeySKP, kKeyALT, kKeyPWD, kKeyOUT, kKeyEND,
  kKeywordCount
};

// The list holds exactly the enum's keywords, each '#' and three letters, so
// that a code read from a compiled file names the keyword its index says.
constexpr bool IsItemList(std::string_view list, char lead, int count) {
  if (list.size() != 4 * static_cast<std::size_t>(count)) return false;
  for (std::size_t i = 0; i < list.size(); i += 4)
    if (list[i] != lead) return false;
  return true;
}
static_assert(IsItemList(KeywordList, '#', kKeywordCount), "KeywordList and ScriptKeywordIndex differ");

// The variables of command templates and of descriptions (32 characters each).
inline constexpr std::string_view TemplateVariableList = "@CHF@FEX@FIL@PWD@OUT@PFD@OWR@MSG";
inline constexpr std::string_view DescriptionVariableList = "@POS@CHR@STR@VAL@SHR@CON@SKP@CAS";

enum CommandVariableIndex : int { kVarCHF, kVarFEX, kVarFIL, kVarPWD, kVarOUT, kVarPFD, kVarOWR, kVarMSG };
enum TestVariableIndex : int { kVarPOS, kVarCHR, kVarSTR, kVarVAL, kVarSHR, kVarCON, kVarSKP, kVarCAS };
static_assert(IsItemList(TemplateVariableList, '@', kVarMSG + 1), "TemplateVariableList and its enum differ");
static_assert(IsItemList(DescriptionVariableList, '@', kVarCAS + 1), "DescriptionVariableList and its enum differ");

// The code byte of an item; index and blanks back from a code byte.
constexpr std::uint8_t ItemCode(int index, int trailingBlanks) {
  return static_cast<std::uint8_t>(1 + 4 * index + trailingBlanks);
}
constexpr int ItemIndex(std::uint8_t code) { return (code - 1) / 4; }
constexpr int ItemTrailingBlanks(std::uint8_t code) { return (code - 1) % 4; }

// The argument bytes after the code byte of a variable item, field by field,
// in the order of the variable list; a list ends at the first End. Numbers
// are little-endian, a single is a 4-byte IEEE value, a counted text a
// length byte and its bytes. SignBits is one byte: bit 0 set when the first
// argument, as a signed 8-bit value, is negative, bit 1 for the second.
// CasePairs is a count byte P, P pairs of a single and a counted text, and
// one counted final text. A variable without argument bytes ("@SKP", and
// "@CAS" with fewer than four arguments) is the marker alone, no code byte.
enum class ArgumentField : std::uint8_t { End, Byte, Word, Long, Single, Counted, SignBits, CasePairs };

struct VariableLayout {
  ArgumentField Fields[6];
};

namespace argument_fields {
using enum ArgumentField;
inline constexpr VariableLayout TemplateVariableLayouts[8] = {
    {{Byte, Word, Byte}},      // @CHF
    {{Byte, Byte, SignBits}},  // @FEX
    {{Byte, Byte, SignBits}},  // @FIL
    {{Counted}},               // @PWD
    {{Counted}},               // @OUT
    {{Counted, Counted}},      // @PFD
    {{Counted, Counted}},      // @OWR
    {{Counted, Counted}},      // @MSG
};
inline constexpr VariableLayout DescriptionVariableLayouts[8] = {
    {{Long}},                                          // @POS
    {{Byte}},                                          // @CHR
    {{Byte, Byte, Byte}},                              // @STR
    {{Byte, Byte, Byte, Byte, Single, Single}},        // @VAL
    {{Byte, Byte, Byte}},                              // @SHR
    {{Byte, Byte, Byte, Single, Counted, Counted}},    // @CON
    {{}},                                              // @SKP
    {{Byte, Byte, CasePairs}},                         // @CAS
};
}  // namespace argument_fields

using argument_fields::DescriptionVariableLayouts;
using argument_fields::TemplateVariableLayouts;

}  // namespace tav
