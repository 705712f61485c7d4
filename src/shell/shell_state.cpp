/*
 * Holds the single Shell object and the helpers through which commands read and change it.
 * Variables live as whole "NAME=value" strings, searched from the front, and lookup and change
 * share one name comparison. An argument count that does not fit is reported before TakeArguments
 * returns false, so its caller only has to return.
 */
#include "shell/shell_state.h"

#include <strings.h>

#include "platform/child_process.h"
#include "platform/standard_streams.h"

namespace tav {

ShellState Shell;

BatchContext* CurrentBatch() { return Shell.batches.empty() ? nullptr : Shell.batches.back(); }

namespace {

// The size test comes first so that the index is in range. Requiring "=" right behind the name
// keeps PATH from matching "PATHEXT=...".
bool NameMatches(const std::string& entry, std::string_view name) {
  return entry.size() > name.size() && entry[name.size()] == '=' &&
         strncasecmp(entry.data(), name.data(), name.size()) == 0;
}

}  // namespace

std::optional<std::string> ShellVariable(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (const std::string& entry : Shell.environment)
    if (NameMatches(entry, name)) return entry.substr(name.size() + 1);
  return std::nullopt;
}

void SetShellVariable(std::string_view name, std::string_view value) {
  if (name.empty()) return;
  auto& env = Shell.environment;
  // Removes every match, whatever its case; the new entry then goes to the end.
  for (auto it = env.begin(); it != env.end();) {
    if (NameMatches(*it, name)) it = env.erase(it);
    else ++it;
  }
  if (!value.empty()) env.push_back(std::string(name) + "=" + std::string(value));
}

void ReportShellError(std::string_view message) {
  WriteErrorLine(message);
  Shell.errorLevel = 1;
}

bool TakeArguments(std::string_view rest, std::size_t least, std::size_t most, std::vector<std::string>& arguments) {
  arguments = SplitArguments(rest);
  if (arguments.size() < least) {
    ReportShellError("Required parameter missing");
    return false;
  }
  if (arguments.size() > most) {
    ReportShellError("Too many parameters");
    return false;
  }
  return true;
}

}  // namespace tav
