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

// The variables of command templates and of descriptions (32 characters each).
inline constexpr std::string_view TemplateVariableList = "@CHF@FEX@FIL@PWD@OUT@PFD@OWR@MSG";
inline constexpr std::string_view DescriptionVariableList = "@POS@CHR@STR@VAL@SHR@CON@SKP@CAS";

enum CommandVariableIndex : int { kVarCHF, kVarFEX, kVarFIL, kVarPWD, kVarOUT, kVarPFD, kVarOWR, kVarMSG };
enum TestVariableIndex : int { kVarPOS, kVarCHR, kVarSTR, kVarVAL, kVarSHR, kVarCON, kVarSKP, kVarCAS };

// The code byte of an item; index and blanks back from a code byte.
constexpr std::uint8_t ItemCode(int index, int trailingBlanks) {
  return static_cast<std::uint8_t>(1 + 4 * index + trailingBlanks);
}
constexpr int ItemIndex(std::uint8_t code) { return (code - 1) / 4; }
constexpr int ItemTrailingBlanks(std::uint8_t code) { return (code - 1) % 4; }

}  // namespace tav
