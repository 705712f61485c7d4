// %-expansion of a line before it is parsed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

struct PercentContext {
  // Batch mode: "%0".."%9" are the parameters (missing ones are empty),
  // unset variables are empty and a lone "%" is dropped, as DOS does. At
  // the prompt and for /c there are no parameters, and whatever names no
  // set variable stays as typed, so "FOR %V ..." survives.
  bool batchMode = false;
  std::vector<std::string> parameters;  // [0] is the batch name as given
  std::function<std::optional<std::string>(std::string_view name)> variable;
  int errorLevel = 0;
};

std::string ExpandPercents(std::string_view line, const PercentContext& context);

}  // namespace tav
