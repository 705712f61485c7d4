/*
 * Derives an output name from an archive's name by text alone, without looking at the file system.
 */
#include "tools/single_file_name.h"

namespace tav {
namespace {

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  // An empty extension counts as no match, so the caller falls back to the last dot.
  if (end.empty() || text.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i) {
    char a = text[text.size() - end.size() + i], b = end[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

}  // namespace

std::string SingleFileName(std::string_view archiveName, std::string_view ownExtension) {
  std::string_view name = archiveName;
  if (EndsWithNoCase(name, ownExtension)) {
    name.remove_suffix(ownExtension.size());
  } else {
    std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  }
  // "x..gz" less ".gz" leaves "x.", so the result is "x..gz.out".
  if (name.empty() || name.back() == '.')
    return std::string(archiveName) + ".out";
  return std::string(name);
}

}  // namespace tav
