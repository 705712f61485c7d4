/*
 * Replaces the percent forms of a line in one pass from left to right. Values are appended to the
 * output and never scanned again, so a "%" inside a value stays as it is.
 */
#include "shell/percent_expansion.h"

#include <strings.h>

namespace tav {
namespace {

std::optional<std::string> LookUp(std::string_view name, const PercentContext& context) {
  // An empty std::function throws when called, hence the test. A variable found here wins over the
  // built-in ERRORLEVEL.
  if (context.variable) {
    if (auto value = context.variable(name)) return value;
  }
  if (name.size() == 10 && strncasecmp(name.data(), "ERRORLEVEL", 10) == 0)
    return std::to_string(context.errorLevel);
  return std::nullopt;
}

}  // namespace

std::string ExpandPercents(std::string_view line, const PercentContext& context) {
  std::string out;
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 >= line.size()) {  // a "%" at the end of the line
      if (!context.batchMode) out += c;
      ++i;
      continue;
    }
    char next = line[i + 1];
    if (next == '%') {
      out += '%';
      i += 2;
      continue;
    }
    // Digits are tested before names, so in batch mode "%1%" gives parameter 1 and then drops the
    // last "%".
    if (next >= '0' && next <= '9' && context.batchMode) {
      std::size_t n = static_cast<std::size_t>(next - '0');
      if (n < context.parameters.size()) out += context.parameters[n];
      i += 2;
      continue;
    }
    std::size_t close = line.find('%', i + 1);
    if (close != std::string_view::npos) {
      std::string_view name = line.substr(i + 1, close - i - 1);
      if (auto value = LookUp(name, context)) {
        out += *value;
        i = close + 1;
        continue;
      }
      // At the prompt only the first "%" is passed, so the closing one may open another form: with
      // A unset, "%A%PATH%" still expands PATH.
      if (context.batchMode) {  // an unset variable is empty
        i = close + 1;
        continue;
      }
    }
    // A "%" that opens no form: dropped in a batch file, kept at the prompt.
    if (!context.batchMode) out += c;
    ++i;
  }
  return out;
}

}  // namespace tav
