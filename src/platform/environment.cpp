// Host-independent helpers of the environment interface.
#include "platform/environment.h"

namespace tav {

// The result points into text and must not outlive it.
std::string_view TrimOuterBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A variable that is unset and one holding only blanks both give "", so callers cannot tell them
// apart.
std::string TrimmedEnvironmentValue(std::string_view name) {
  std::optional<std::string> value = GetEnvironmentValue(name);
  return value ? std::string(TrimOuterBlanks(*value)) : std::string();
}

}  // namespace tav
