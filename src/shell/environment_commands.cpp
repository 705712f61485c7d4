// SET and PATH.
#include "platform/console.h"
#include "shell/argument_split.h"
#include "shell/command_table.h"
#include "shell/shell_state.h"

namespace tav {

void RunSet(std::string_view rest) {
  std::string_view text = SkipShellBlanks(rest);
  if (TrimShellBlanks(text).empty()) {
    for (const std::string& entry : Shell.environment) WriteTextLine(entry);
    return;
  }
  // The first "=" splits the text, so "a=b=c" sets A to "b=c". Blanks before the "=" stay in the
  // name, and trailing blanks stay in the value.
  std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0) return ReportShellError("Syntax error");
  std::string name(text.substr(0, equals));
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  SetShellVariable(name, text.substr(equals + 1));
}

void RunPath(std::string_view rest) {
  std::string_view text = TrimShellBlanks(rest);
  // One leading "=" is skipped, so "PATH=dir" and "PATH dir" do the same.
  if (!text.empty() && text.front() == '=') text = TrimShellBlanks(text.substr(1));
  if (text.empty()) {
    auto path = ShellVariable("PATH");
    WriteTextLine(path ? "PATH=" + *path : std::string("No Path"));
    return;
  }
  // A lone ";" sets an empty value, as an empty argument already means showing the path.
  SetShellVariable("PATH", text == ";" ? std::string_view() : text);
}

}  // namespace tav
