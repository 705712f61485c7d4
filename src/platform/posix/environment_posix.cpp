// POSIX implementation of the environment.
#include "platform/environment.h"

#include <stdlib.h>

#include <cerrno>

#include "platform/file_io.h"

extern char** environ;

namespace tav {
namespace {

// An entry is split at its first '=': "A=B=C" is A with the value "B=C", so a name holding '='
// could not be told from its value.
bool ValidName(const std::string& name) { return !name.empty() && name.find('=') == std::string::npos; }

}  // namespace

std::optional<std::string> GetEnvironmentValue(std::string_view name) {
  std::string key(name);
  if (!ValidName(key)) return std::nullopt;
  const char* value = getenv(key.c_str());
  if (!value) return std::nullopt;
  // Copied, because a later setenv or unsetenv may invalidate getenv's pointer. A variable set to
  // nothing gives an empty string, not nullopt.
  return std::string(value);
}

bool SetEnvironmentValue(std::string_view name, std::string_view value) {
  std::string key(name);
  std::string text(value);
  if (!ValidName(key) || setenv(key.c_str(), text.c_str(), 1) != 0) {
    SetLastDosError(kDosAccessDenied);
    return false;
  }
  return true;
}

bool UnsetEnvironmentValue(std::string_view name) {
  std::string key(name);
  if (!ValidName(key) || unsetenv(key.c_str()) != 0) {
    SetLastDosError(kDosAccessDenied);
    return false;
  }
  return true;
}

std::vector<std::string> EnvironmentEntries() {
  std::vector<std::string> entries;
  // environ itself can be null, for instance after clearenv.
  for (char** e = environ; e && *e; ++e) entries.emplace_back(*e);
  return entries;
}

}  // namespace tav
