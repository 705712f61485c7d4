// A command line taken apart into the commands of a pipe and their
// redirections. Double quotes group text in which "<", ">" and "|" lose their
// meaning; the command text keeps its quotes (ECHO shows what was written),
// the redirection targets lose them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tav {

enum class RedirectionKind { Input, Output, Append };

struct Redirection {
  RedirectionKind kind = RedirectionKind::Output;
  std::string target;
};

struct PipePart {
  std::string text;  // the command with its redirections taken out
  std::vector<Redirection> redirections;
};

struct ParsedLine {
  bool valid = true;  // false: a redirection without a name or an empty pipe part
  std::vector<PipePart> parts;
};

ParsedLine ParseShellLine(std::string_view line);

}  // namespace tav
