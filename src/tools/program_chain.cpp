#include "tools/program_chain.h"

#include "platform/host.h"

namespace tav {

bool IsBareProgramName(const std::string& word) {
  if (word.empty() || word[0] == '-' || word == "." || word == "..") return false;
  for (char c : word)
    if (IsPathSeparator(c)) return false;
  return true;
}

PlacementWords ParsePlacementWords(const std::vector<std::string>& words) {
  PlacementWords parsed;
  std::size_t next = 1;
  for (; next < words.size(); ++next) {
    if (words[next] == "-k" && !parsed.Keep)
      parsed.Keep = true;
    else if (words[next] == "-i" && !parsed.CaseFree)
      parsed.CaseFree = true;
    else if (words[next] == "-f" && !parsed.Flat)
      parsed.Flat = true;
    else if (words[next] == "-s" && !parsed.SingleFile && next + 1 < words.size())
      parsed.SingleFile = true, parsed.SingleFileExtension = words[++next];
    else
      break;
  }
  if (words.size() <= next) return parsed;
  parsed.Target = words[0];
  parsed.Steps.push_back({words[next], {}});
  for (std::size_t at = next + 1; at < words.size(); ++at) {
    if (words[at] == kChainSeparator && at + 1 < words.size() && IsBareProgramName(words[at + 1])) {
      parsed.Steps.push_back({words[at + 1], {}});
      ++at;
      continue;
    }
    parsed.Steps.back().Arguments.push_back(words[at]);
  }
  parsed.Valid = true;
  return parsed;
}

}  // namespace tav
