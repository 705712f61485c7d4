// For tests that change environment variables: the named ones are put back
// as they were (set or unset) when the object goes.
#pragma once

#include <stdlib.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavtest {

struct KeptEnvironment {
  std::vector<std::pair<std::string, std::optional<std::string>>> kept;
  KeptEnvironment(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      const char* value = getenv(name);
      kept.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~KeptEnvironment() {
    for (auto& [name, value] : kept) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
  KeptEnvironment(const KeptEnvironment&) = delete;
  KeptEnvironment& operator=(const KeptEnvironment&) = delete;
};

}  // namespace tavtest
