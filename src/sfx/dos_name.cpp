/*
 * Decides whether a name can be stored: it is split at its first dot, the lengths and characters
 * of both halves are checked, and the half before the dot is compared with the device names.
 */
#include "sfx/dos_name.h"

#include "text/char_set.h"
#include "text/string_utils.h"

namespace tav {
namespace {

constexpr CharSet DosNameChars() {
  CharSet set;
  set.AddRange('A', 'Z');
  set.AddRange('a', 'z');
  set.AddRange('0', '9');
  set.AddAll("!#$%&'()-@^_`{}~");
  set.AddRange(0x80, 0xFF);  // the code page's own letters
  return set;
}

bool IsDeviceName(std::string_view base) {
  Text upper = UpperText(Text(base));
  for (std::string_view device : {"CON", "NUL", "PRN", "AUX", "CLOCK$"})
    if (upper == device) return true;
  return upper.Length() == 4 && (upper.View().substr(0, 3) == "COM" || upper.View().substr(0, 3) == "LPT") &&
         upper.At(4) >= '1' && upper.At(4) <= '9';
}

}  // namespace

bool FitsDosName(std::string_view name) {
  constexpr CharSet allowed = DosNameChars();
  // Splitting at the first dot leaves a second one in the extension, where the character check
  // refuses it: A.B.C gives the extension B.C.
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (dot != std::string_view::npos && extension.empty()) return false;
  for (std::string_view part : {base, extension})
    for (char c : part)
      if (!allowed.Contains(c)) return false;
  // The extension plays no part here, so con.txt is refused like CON.
  return !IsDeviceName(base);
}

}  // namespace tav
