/*
 * Turns a flat word list into a target, options and chain steps in one pass from left to right.
 * The first word that is not taken as an option is the first program, and later words go to the
 * newest step until a separator opens another. Nothing is run here, and wrong words show only as
 * Valid left false, so check it before the other fields.
 */
#include "tools/program_chain.h"

#include "platform/host.h"

namespace tav {

namespace {

// A name of the fresh directory itself, never a path.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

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
    else if (words[next] == "-q" && !parsed.Quiet)
      parsed.Quiet = true;
    else if (words[next] == "-o" && parsed.OutputName.empty() && next + 1 < words.size() &&
             IsPlainName(words[next + 1]))
      parsed.OutputName = words[++next];
    else if (words[next].rfind("-o", 0) == 0 && parsed.OutputName.empty() && IsPlainName(words[next].substr(2)))
      parsed.OutputName = words[next].substr(2);  // "-oNAME", as 7z takes "-oDIR"
    else if (words[next] == "-s" && !parsed.SingleFile && next + 1 < words.size())
      parsed.SingleFile = true, parsed.SingleFileExtension = words[++next];
    else
      break;
  }
  // A "-o" not taken above names no plain file: wrong words.
  if (words.size() <= next || words[next].rfind("-o", 0) == 0) return parsed;
  // words[0] exists here: next starts at 1 and the size is greater than next.
  parsed.Target = words[0];
  parsed.Steps.push_back({words[next], {}});
  for (std::size_t at = next + 1; at < words.size(); ++at) {
    // {"out", "/bin/a", "x", "--or", "b", "y"} gives /bin/a with x, then b with y; a closing
    // "--or" stays an argument.
    if (words[at] == kChainSeparator && at + 1 < words.size() && IsBareProgramName(words[at + 1])) {
      parsed.Steps.push_back({words[at + 1], {}});
      // Steps onto the program's name, so that the loop's own increment passes it.
      ++at;
      continue;
    }
    parsed.Steps.back().Arguments.push_back(words[at]);
  }
  parsed.Valid = true;
  return parsed;
}

}  // namespace tav
