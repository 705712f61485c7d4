// The process environment.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// The value of name, or nothing when it is not set.
std::optional<std::string> GetEnvironmentValue(std::string_view name);
bool SetEnvironmentValue(std::string_view name, std::string_view value);
bool UnsetEnvironmentValue(std::string_view name);
// Every "NAME=value" entry, in the host's order.
std::vector<std::string> EnvironmentEntries();

// Blanks are legal inside host names, so values that name files or
// directories lose only their leading and trailing blanks and tabs.
std::string_view TrimOuterBlanks(std::string_view text);
// The value of name so trimmed; empty when it is not set.
std::string TrimmedEnvironmentValue(std::string_view name);

}  // namespace tav
