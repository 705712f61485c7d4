/*
 * Builds a new file name by walking a mask alongside the old name, with base and extension handled
 * separately when the mask has a dot.
 */
#include "shell/rename_mask.h"

namespace tav {
namespace {

std::string ApplyToPart(std::string_view source, std::string_view mask) {
  std::string out;
  // Each mask character moves the position on, even past the end of source, so the bounds checks
  // below keep substr from throwing. "NOTES" with "?A*" gives "NATES".
  std::size_t position = 0;
  for (char c : mask) {
    if (c == '*') {
      if (position < source.size()) out.append(source.substr(position));
      position = source.size();
    } else if (c == '?') {
      if (position < source.size()) out += source[position];
      ++position;
    } else {
      out += c;
      ++position;
    }
  }
  return out;
}

}  // namespace

std::string ApplyRenameMask(std::string_view name, std::string_view mask) {
  std::size_t maskDot = mask.rfind('.');
  if (maskDot == std::string_view::npos) return ApplyToPart(name, mask);
  std::size_t nameDot = name.rfind('.');
  std::string_view base = nameDot == std::string_view::npos ? name : name.substr(0, nameDot);
  std::string_view extension = nameDot == std::string_view::npos ? std::string_view() : name.substr(nameDot + 1);
  std::string result = ApplyToPart(base, mask.substr(0, maskDot));
  std::string newExtension = ApplyToPart(extension, mask.substr(maskDot + 1));
  // An empty extension leaves out the dot as well: "A.TXT" with mask "B." becomes "B".
  if (!newExtension.empty()) result += "." + newExtension;
  return result;
}

}  // namespace tav
