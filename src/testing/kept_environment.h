// For tests that change environment variables: the named ones are put back
// as they were (set or unset) when the object goes.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/environment.h"

namespace tavtest {

struct KeptEnvironment {
  std::vector<std::pair<std::string, std::optional<std::string>>> kept;
  KeptEnvironment(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      kept.emplace_back(name, tav::GetEnvironmentValue(name));
    }
  }
  ~KeptEnvironment() {
    for (auto& [name, value] : kept) {
      if (value) tav::SetEnvironmentValue(name, *value);
      else tav::UnsetEnvironmentValue(name);
    }
  }
  KeptEnvironment(const KeptEnvironment&) = delete;
  KeptEnvironment& operator=(const KeptEnvironment&) = delete;
};

}  // namespace tavtest
