/*
 * Counts running children so that break keys are ignored while at least one runs, and splits a
 * command text into arguments at blanks outside quotes.
 */
#include "platform/child_process.h"

#include "platform/break_signals.h"
#include "platform/child_break_keys.h"

namespace tav {
namespace {

int runningChildren = 0;

}  // namespace

void ChildStarted() {
  if (runningChildren++ == 0) IgnoreBreakSignals();
}

void ChildEnded() {
  // The guard keeps a surplus call from driving the count negative, which would make the next
  // start skip the ignoring.
  if (runningChildren > 0 && --runningChildren == 0) ResumeBreakSignals();
}

std::vector<std::string> SplitArguments(std::string_view text) {
  std::vector<std::string> arguments;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= n) break;
    std::string argument;
    bool quoted = false;
    for (; i < n; ++i) {
      char c = text[i];
      if (quoted) {
        if (c == '"') {
          // Inside quotes a doubled quote stands for one: "a""b" gives a"b.
          if (i + 1 < n && text[i + 1] == '"') {
            argument += '"';
            ++i;
          } else {
            quoted = false;
          }
        } else {
          argument += c;
        }
      } else if (c == '"') {
        quoted = true;
      } else if (c == ' ' || c == '\t') {
        break;
      } else {
        argument += c;
      }
    }
    // Empty arguments are kept, so "" yields one; an unclosed quote runs to the end of the text.
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

}  // namespace tav
